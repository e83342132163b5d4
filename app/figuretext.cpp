/*
 * Turns groups, sweep fields and probabilities into display text. The words are looked up for
 * translation under "FigureText", while the percentages come from asprintf and so have a decimal
 * point in any locale. The group index is used unchecked and must lie within the race's groups.
 */
#include "app/figuretext.h"

#include <QCoreApplication>

#include "forces/race.h"
#include "results/interval.h"

QString GroupText(const CRace& race, int group)
{
    // Groups count from 0 in the race but from 1 on screen.
    return QCoreApplication::translate("FigureText", "%1 group %2 (%3)")
        .arg(QString::fromStdString(race.name))
        .arg(group + 1)
        .arg(QString::fromStdString(race.groups[group]->typeName));
}

QString GroupListText(const CRace& race, int group)
{
    const CGroup& shown = *race.groups[group];
    return QCoreApplication::translate("FigureText", "%1 group %2 (%3 %4)")
        .arg(QString::fromStdString(race.name))
        .arg(group + 1)
        .arg(shown.ships)
        .arg(QString::fromStdString(shown.typeName));
}

QString SweepFieldText(SweepField field)
{
    // With no default label, a compiler can warn when an enumerator lacks a text; a value outside
    // the cases gives an empty string.
    switch (field) {
    case SweepField::Ships:
        return QCoreApplication::translate("FigureText", "Ships");
    case SweepField::Drive:
        return QCoreApplication::translate("FigureText", "Drive technology");
    case SweepField::Weapons:
        return QCoreApplication::translate("FigureText", "Weapons technology");
    case SweepField::Shields:
        return QCoreApplication::translate("FigureText", "Shields technology");
    case SweepField::Cargo:
        return QCoreApplication::translate("FigureText", "Cargo technology");
    }
    return {};
}

QString PercentText(double probability)
{
    return QString::asprintf("%.1f", probability * 100);
}

QString IntervalText(const CInterval& interval)
{
    // Both ends go in by one arg call: 0.847 and 0.889 give "84.7 – 88.9".
    return QStringLiteral("%1 \u2013 %2").arg(PercentText(interval.low), PercentText(interval.high));
}
