#pragma once

#include <QString>

#include "analysis/sweep.h"

struct CInterval;
struct CRace;

// The texts that the windows of figures show.

// "Zorg group 1 (Fighter)": the race, the group's number from 1 and its design.
QString GroupText(const CRace& race, int group);
// "Zorg group 1 (20 Fighter)": with its ships, as lists of the groups show them.
QString GroupListText(const CRace& race, int group);
// "Ships", "Shields technology".
QString SweepFieldText(SweepField field);
// A probability as a percentage with one decimal: "86.9".
QString PercentText(double probability);
// "84.7 – 88.9", in per cent.
QString IntervalText(const CInterval& interval);
