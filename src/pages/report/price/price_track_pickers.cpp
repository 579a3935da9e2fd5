/*
 * Sets up a paged selector over a caller-given list path, with a row builder that joins two
 * highlighted fields of each record.
 */
#include "pages/report/price/price_track_pickers.h"

namespace {

QString jsonField(const Json &record, const char *key)
{
    // A record that is no object, lacks the key or holds null there gives an empty string, so that
    // half of the row stays blank.
    const auto it = record.is_object() ? record.find(key) : record.end();
    return it == record.end() || it->is_null() ? QString() : jsonValueText(*it);
}

} // namespace

UiSelectorOptions priceTrackPicker(const QString &title, const QString &path, const QString &recentKey,
                                   const char *firstKey, Json extraParams, std::optional<quint32> hitColor)
{
    UiSelectorOptions o;
    o.title = title;
    o.apiPath = path;
    o.pageSize = 20;
    o.recentKey = recentKey;
    o.maxRecent = 9;
    o.showRecent = true;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.hitColor = hitColor;
    o.extraParams = std::move(extraParams);
    // The builder keeps only the firstKey pointer, so its text must outlive the options, as a
    // string literal does.
    o.itemBuilder = [firstKey](const Json &record, const QString &search) {
        UiSelectorRow row;
        row.text = SuperSelector::markHits(jsonField(record, firstKey), search) +
                   SuperSelector::markHits(jsonField(record, "name"), search);
        return row;
    };
    return o;
}
