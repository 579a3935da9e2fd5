#include "model/bill/bm.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/language.h"
#include "util/theme_argb.h"
#include "util/translate.h"

#include <QtGlobal>

namespace {

// The label colours of bill states, the same in every theme.
constexpr quint32 kMallOrder = 0xFFF13D92;
constexpr quint32 kDraft = 0xFF59B21E;
constexpr quint32 kShipped = 0xFFEEA300;
constexpr quint32 kShippedFlag = 0xFFFDEBBB;
constexpr quint32 kUnknown = 0xFFA5A5A5;
// Flags on the dark theme let the page show through.
constexpr double kPlacedDarkOpacity = 0.5;
constexpr double kShippedDarkOpacity = 0.7;

quint32 withOpacity(quint32 argb, double opacity)
{
    const quint32 alpha = quint32(qRound(double(argb >> 24) * opacity));
    return (alpha << 24) | (argb & 0x00FFFFFFu);
}

} // namespace

namespace BS {

// The steps the server names, as done: a bill's state in a language whose words for doing a
// step and for having done it differ ("Save" and "Saved").
namespace {
// trcheck: shown
const QStringList &doneSteps()
{
    static const QStringList list{
        QStringLiteral("已保存"), QStringLiteral("已入库"), QStringLiteral("已出库"), QStringLiteral("已下单"),
        QStringLiteral("已发货"), QStringLiteral("已收货"), QStringLiteral("已调拨"), QStringLiteral("已盘点"),
        QStringLiteral("已组装"), QStringLiteral("已调整"), QStringLiteral("已付款"), QStringLiteral("已收款"),
        QStringLiteral("已支出"), QStringLiteral("已收入"), QStringLiteral("已转账"),
    };
    return list;
}
// trcheck: end
} // namespace

QString getText(qint64 type, qint64 source, int index)
{
    const auto it = Firm::billConfigList.constFind(type);
    const QString configured = it == Firm::billConfigList.cend() ? QString() : it->statusName;
    const QStringList names = configured.split(u',');
    if (index < 0 || index >= names.size())
        return tt(QStringLiteral("全部"));
    if (index == 0 && source == 2)
        return tt(QStringLiteral("商城订单"));
    const QString text = index == 2 && BT::isOrderBill(type) ? tt(QStringLiteral("完成")) : names.at(index);
    // Chinese names the step as done ("已发货"); other languages say the done form of a step the
    // server names in Chinese, else the step's own name.
    if (Language::currLan().isChinese() && !text.isEmpty())
        return QStringLiteral("已") + text;
    if (it != Firm::billConfigList.cend() && !text.isEmpty() && text == names.at(index)) {
        const QString done = QStringLiteral("已") + it->statusNameKey.split(u',').value(index);
        if (doneSteps().contains(done))
            return tt(done);
    }
    return text;
}

QStringList stateList()
{
    return {tt(QStringLiteral("草稿")), tt(QStringLiteral("已下单")), tt(QStringLiteral("已发货")),
            tt(QStringLiteral("全部"))};
}

quint32 stateColor(qint64 status, qint64 source)
{
    if (status < 0 || status > 2)
        return kUnknown;
    if (source == 2)
        return kMallOrder;
    if (status == 0)
        return kDraft;
    return status == 1 ? ThemeArgb::primary : kShipped;
}

std::optional<quint32> backColor(qint64 status, qint64 source)
{
    const bool dark = ENV::darkMode;
    if (status == 1) {
        if (source == 2)
            return dark ? withOpacity(kMallOrder, kPlacedDarkOpacity) : kMallOrder;
        return dark ? withOpacity(ThemeArgb::deepPrimary, kPlacedDarkOpacity) : ThemeArgb::primary;
    }
    if (status == 2)
        return dark ? withOpacity(kShipped, kShippedDarkOpacity) : kShippedFlag;
    return std::nullopt;
}

} // namespace BS

namespace BT {

QString stockTypeName(qint64 type, bool isSecond)
{
    if (isSaleBill(type))
        return tt(QStringLiteral("出货仓"));
    if (isPurchaseBill(type))
        return tt(QStringLiteral("入货仓"));
    if (type == 7)
        return isSecond ? tt(QStringLiteral("调入仓")) : tt(QStringLiteral("调出仓"));
    if (type == 11)
        return isSecond ? tt(QStringLiteral("成品入")) : tt(QStringLiteral("原料出"));
    // The two characters are set apart by an ideographic space to the width of the other titles.
    return tt(QStringLiteral("仓　库"));
}

} // namespace BT
