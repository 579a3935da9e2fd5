#pragma once

#include "util/json.h"

#include <QString>

// The stand-in answers the filter panels' tests load: the attribute packages and the customer
// label groups.
namespace FilterAnswers {

inline Json ok(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// Two attribute types: 6 with the values 61 to 72, 7 with 81 and 82.
inline Json attrAnswer()
{
    Json colours = Json::array();
    for (int id = 61; id <= 72; ++id)
        colours.push_back(Json{{"id", id}, {"name", QStringLiteral("色%1").arg(id).toStdString()}});
    return ok(Json::array({Json{{"type_id", 6}, {"type_name", "颜色"}, {"attr_list", colours}},
                           Json{{"type_id", 7}, {"type_name", "材质"},
                                {"attr_list", Json::array({Json{{"id", 81}, {"name", "棉"}},
                                                           Json{{"id", 82}, {"name", "麻"}}})}}}));
}

// Two label groups of six labels each: 101 to 106 and 201 to 206.
inline Json labelAnswer()
{
    Json groups = Json::array();
    for (int g : {1, 2}) {
        Json labels = Json::array();
        for (int i = 1; i <= 6; ++i)
            labels.push_back(Json{{"id", g * 100 + i}, {"name", QStringLiteral("标%1").arg(g * 100 + i).toStdString()}});
        groups.push_back(Json{{"type_name", QStringLiteral("组%1").arg(g).toStdString()}, {"label_list", labels}});
    }
    return ok(groups);
}

} // namespace FilterAnswers
