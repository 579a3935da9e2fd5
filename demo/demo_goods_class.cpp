// The goods class tree: a class's subtree, the place of a new class among its siblings.
#include "demo/demo_goods.h"

#include <QHash>

#include <algorithm>

namespace DemoGoods {

QSet<qint64> classAndBelow(DemoDb &db, qint64 classId)
{
    QHash<qint64, QList<qint64>> children;
    for (const Json &c : db.records(QStringLiteral("goods_class")))
        children[intOf(c, "par_id")] << intOf(c, "id");
    QSet<qint64> out{classId};
    QList<qint64> todo{classId};
    while (!todo.isEmpty()) {
        for (qint64 child : children.value(todo.takeFirst()))
            if (!out.contains(child)) {
                out.insert(child);
                todo << child;
            }
    }
    return out;
}

qint64 newClassSortId(DemoDb &db, qint64 parent, std::optional<qint64> currId)
{
    const QString kind = QStringLiteral("goods_class");
    const QList<Json> classes = db.records(kind);
    qint64 last = 0;
    for (const Json &c : classes)
        last = std::max(last, intOf(c, "sort_id"));
    const auto beside = std::find_if(classes.begin(), classes.end(), [&](const Json &c) {
        return currId && intOf(c, "id") == *currId && intOf(c, "par_id") == parent;
    });
    if (beside == classes.end())
        return last + 1;
    // Right after the class beside it: the later siblings move one place down.
    const qint64 at = intOf(*beside, "sort_id");
    for (Json c : classes) {
        if (intOf(c, "par_id") != parent || intOf(c, "sort_id") <= at)
            continue;
        c["sort_id"] = intOf(c, "sort_id") + 1;
        db.putRecord(kind, c, "name", nullptr, "par_id");
    }
    return at + 1;
}

} // namespace DemoGoods
