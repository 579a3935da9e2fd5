/*
 * Looks up the tag and colour of a goods type, with one range check guarding both tables.
 */
#include "model/bill/gt.h"

#include "util/translate.h"

namespace {

bool known(qint64 type)
{
    // The colour table sets the range, so the tag list needs at least as many entries for its
    // lookup to stay within bounds.
    return type >= 0 && type < qint64(GT::colors().size());
}

} // namespace

namespace GT {

QStringList tips()
{
    return {QString(), tt(QStringLiteral("服务")), tt(QStringLiteral("套件")), tt(QStringLiteral("订单"))};
}

const std::array<std::optional<quint32>, 4> &colors()
{
    static const std::array<std::optional<quint32>, 4> table{std::nullopt, 0xFF2C9CFE, 0xFFEEA300, 0xFFF13D92};
    return table;
}

QString tipOf(qint64 type)
{
    return known(type) ? tips().at(type) : QString();
}

std::optional<quint32> colorOf(qint64 type)
{
    return known(type) ? colors()[std::size_t(type)] : std::nullopt;
}

} // namespace GT
