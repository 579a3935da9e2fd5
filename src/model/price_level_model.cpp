/*
 * Loads, deletes and edits price levels on the server and mirrors each confirmed change in
 * Firm::priceLevelList, which the methods share. The list is touched only after a successful
 * answer, so a failed request leaves it as it was.
 */
#include "model/price_level_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/ui_seam.h"

#include <QVariantMap>

QCoro::Task<void> PriceLevelModel::loadPriceLevel()
{
    const auto answer = co_await apiRequest<PriceLevelEntity>(Method::GET, QStringLiteral("base/price/level"));
    if (!answer.ok)
        co_return;
    Firm::priceLevelList = dataList(answer);
    const auto &defaultId = Firm::cfg().defaultPriceLevelId.optional();
    // Without a configured default the new list stands, but Firm::defaultPriceLevel keeps its
    // value. The same happens when the loop finds no match.
    if (!defaultId)
        co_return;
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (level.id.optional() == defaultId) {
            Firm::defaultPriceLevel = level;
            break;
        }
    }
}

QCoro::Task<bool> PriceLevelModel::deleteLevel(qint64 id)
{
    Json body{{"id", id}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/price/level"), Json::object(), std::move(body));
    if (!answer.ok)
        co_return false;
    Firm::priceLevelList.removeIf([id](const PriceLevelData &level) { return level.id.optional() == id; });
    co_return true;
}

QCoro::Task<std::optional<PriceLevelData>> PriceLevelModel::postLevel(std::optional<PriceLevelData> level)
{
    // For a new level the dialog starts with an empty name and tracking off.
    const QString name = level && level->name.isSet() ? level->name.get() : QString();
    const bool track = level ? level->track : false;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("name"), name);
    arguments.insert(QStringLiteral("track"), track);
    const QVariant chosen = co_await uiOpenRoute(QStringLiteral("PriceLevelInputDialog"), arguments);
    const QVariantMap result = chosen.toMap();
    const QString newName = result.value(QStringLiteral("name")).toString();
    // A cancelled dialog gives an invalid QVariant, whose toMap() is an empty map, so reading the
    // name before this check works.
    if (!chosen.isValid() || newName.isEmpty())
        co_return std::nullopt;

    const auto &id = level ? level->id.optional() : std::optional<qint64>();
    // An edited level keeps its type, since the dialog does not ask for it; a level without one is
    // sent as "S".
    const QString type = level && level->type.isSet() ? level->type.get() : QStringLiteral("S");
    const Json body{{"id", jsonOf(id)},
                    {"name", jsonOf(newName)},
                    {"track", result.value(QStringLiteral("track")).toBool()},
                    {"type", jsonOf(type)}};
    const auto answer = co_await apiRequest<PriceLevelEntity>(
        Method::POST, QStringLiteral("base/price/level"), Json::object(), body, {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        uiToast(answer.msg.value_or(QString()), 4000);
        co_return std::nullopt;
    }
    const QList<PriceLevelData> saved = dataList(answer);
    if (saved.isEmpty())
        co_return std::nullopt;
    const PriceLevelData &kept = saved.front();
    bool replaced = false;
    for (PriceLevelData &entry : Firm::priceLevelList) {
        // Editing replaces the entry in place and so keeps its position. A new level has no id to
        // match and is appended below, as is an edited one that the list does not hold.
        if (id && entry.id.optional() == kept.id.optional()) {
            entry = kept;
            replaced = true;
        }
    }
    if (!replaced)
        Firm::priceLevelList.append(kept);
    co_return kept;
}
