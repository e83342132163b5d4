#include "app/forcesclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "battle/battle.h"
#include "textio/writer.h"

namespace {

const QString kBattleFile = QStringLiteral("application/x-skirma-battle");

} // namespace

void PutForcesOnClipboard(const CBattle& battle, const QString& tableText)
{
    auto* data = new QMimeData;
    data->setText(tableText);
    // Without the memory for the battle file the table alone goes.
    if (const COutcome<std::string> file = BattleText(battle))
        data->setData(kBattleFile, QByteArray::fromStdString(*file));
    QApplication::clipboard()->setMimeData(data);
}

bool HoldsPastable(const QMimeData* data)
{
    return data != nullptr && (data->hasFormat(kBattleFile) || !data->text().isEmpty());
}

std::string PastedText(const QMimeData* data)
{
    if (data == nullptr)
        return {};
    // The battle file's bytes as written: names are bytes, in whatever encoding they came.
    if (data->hasFormat(kBattleFile))
        return data->data(kBattleFile).toStdString();
    return data->text().toStdString();
}
