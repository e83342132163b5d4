#pragma once

#include <QString>
#include <string>
#include <vector>

class CShipTypeMap;
class QComboBox;
class QListWidget;
struct CRaceTable;

// The dialogs' lists of race and design names. Entries are kept sorted
// alphabetically ignoring case as they are added, and every entry keeps the model's
// name byte for byte, so that a name which is no valid UTF-8 still finds its race.

// True when a is listed before b: ignoring case, and by case where only case differs.
bool ListedBefore(const QString& a, const QString& b);

void AddName(QComboBox* list, const std::string& name);
void AddName(QListWidget* list, const std::string& name);

// Every race, in place of the entries there were; the alphabetically first is
// selected. Without races nothing is.
void ShowRaces(QComboBox* list, const CRaceTable& races);

// The designs of the race, in place of the entries there were; nothing is selected.
void ShowDesigns(QComboBox* list, const CShipTypeMap& designs, const std::string& race);

// The name of the selected entry; empty when none is selected.
std::string SelectedName(const QComboBox* list);
std::string SelectedName(const QListWidget* list);
std::string NameAt(const QComboBox* list, int index);

// Selects the entry of exactly that name; false (and no selection) when there is none.
bool SelectName(QComboBox* list, const std::string& name);

// Every name of the list, in the order shown.
std::vector<std::string> Names(const QListWidget* list);
