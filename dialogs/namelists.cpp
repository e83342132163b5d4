/*
 * Fills and reads the lists of race and design names. An entry holds its name twice: as a QString
 * that is shown and sorted, and as the model's bytes under kNameRole, by which it is found and
 * read back. AddName finds the place of a new entry by binary search, which relies on the list
 * being sorted already.
 */
#include "dialogs/namelists.h"

#include <QComboBox>
#include <QListWidget>

#include "battle/battle.h"

namespace {

// Must stay Qt::UserRole: that is where QComboBox::insertItem puts the data that AddName passes
// it.
constexpr int kNameRole = Qt::UserRole;

QString ShownName(const std::string& name)
{
    return QString::fromStdString(name);
}

std::string StoredName(const QVariant& data)
{
    return data.toByteArray().toStdString();
}

// The index before which a new entry goes: after every entry listed before it or equal to it.
template <typename TextAt> int SortedPosition(int count, const QString& text, TextAt textAt)
{
    // Entries before low do not come after the text, and those from high on do. Adding "Bee" to
    // Ant, Bee, Cat tries 1 (low becomes 2), then 2 (high becomes 2), and returns 2.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ListedBefore(text, textAt(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

bool ListedBefore(const QString& a, const QString& b)
{
    const int ignoringCase = QString::compare(a, b, Qt::CaseInsensitive);
    if (ignoringCase != 0)
        return ignoringCase < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void AddName(QComboBox* list, const std::string& name)
{
    const QString text = ShownName(name);
    const int at = SortedPosition(list->count(), text, [list](int i) { return list->itemText(i); });
    list->insertItem(at, text, QByteArray::fromStdString(name));
}

void AddName(QListWidget* list, const std::string& name)
{
    const QString text = ShownName(name);
    const int at = SortedPosition(list->count(), text, [list](int i) { return list->item(i)->text(); });
    auto* item = new QListWidgetItem(text);
    item->setData(kNameRole, QByteArray::fromStdString(name));
    list->insertItem(at, item);
}

void ShowRaces(QComboBox* list, const CRaceTable& races)
{
    list->clear();
    for (int i = 0; i < races.raceCount; ++i)
        AddName(list, races.races[i]->name);
    // The entry added first stays current while others are sorted in before it, so the top one is
    // selected explicitly.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void ShowDesigns(QComboBox* list, const CShipTypeMap& designs, const std::string& race)
{
    list->clear();
    for (const CShipType& type : designs)
        if (type.race == race)
            AddName(list, type.name);
    // QComboBox makes the first entry added to an empty list current; this takes that selection
    // back.
    list->setCurrentIndex(-1);
}

std::string NameAt(const QComboBox* list, int index)
{
    return StoredName(list->itemData(index, kNameRole));
}

std::string SelectedName(const QComboBox* list)
{
    const int index = list->currentIndex();
    return index < 0 ? std::string() : NameAt(list, index);
}

std::string SelectedName(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? std::string() : StoredName(selected.front()->data(kNameRole));
}

bool SelectName(QComboBox* list, const std::string& name)
{
    const int index = list->findData(QByteArray::fromStdString(name), kNameRole);
    list->setCurrentIndex(index);
    return index >= 0;
}

std::vector<std::string> Names(const QListWidget* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(StoredName(list->item(i)->data(kNameRole)));
    return names;
}
