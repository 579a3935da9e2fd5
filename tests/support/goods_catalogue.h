#pragma once

#include "support/standin_server.h"
#include "util/json.h"

#include <QString>

#include <vector>

// What a goods list of the stand-in answers over all: the goods whose code and name hold the
// request's "q" (every goods without one; ignoreCase compares in capitals), page "page" of
// "page_size" goods.
inline Json goodsCataloguePage(const std::vector<Json> &all, const StandinServer::Request &r, bool ignoreCase = false)
{
    const int number = r.query.queryItemValue("page").toInt();
    const int size = r.query.queryItemValue("page_size").toInt();
    QString q = r.query.queryItemValue("q");
    if (ignoreCase)
        q = q.toUpper();
    Json out = Json::array();
    int skipped = 0;
    for (const Json &row : all) {
        QString text = QString::fromStdString(row["code"].get<std::string>() + row["name"].get<std::string>());
        if (ignoreCase)
            text = text.toUpper();
        if (!q.isEmpty() && !text.contains(q))
            continue;
        if (skipped++ < (number - 1) * size)
            continue;
        if (int(out.size()) < size)
            out.push_back(row);
    }
    return out;
}
