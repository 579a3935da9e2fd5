/*
 * Lets the user pick one of the available system printers and shows the pick in a small panel. A
 * tap on the panel's button runs choose(), which awaits the dialog of choosePrinter() and hands
 * the result to onSelect. The panel does not touch its own button at that point: the name changes
 * only when the owner calls setPrinterName(), and the next dialog marks that stored name.
 */
#include "print/select_desktop_printer.h"

#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kHeaderHeight = 50;
constexpr int kButtonHeight = 40;
constexpr qreal kHeaderSize = 15;
constexpr qreal kCountSize = 12;
constexpr qreal kNameSize = 14;
constexpr int kCountGap = 10;
// The icon font's printer, after the name of the printer in use.
constexpr int kPrinterMark = 0xE8AD;

} // namespace

QCoro::Task<std::optional<SystemPrinter>> choosePrinter(QString title, std::optional<QString> current)
{
    QList<SystemPrinter> printers;
    for (const SystemPrinter &p : PrintService::instance().printers()) {
        if (p.available)
            printers.append(p);
    }
    // Built in the same order as printers, because the answer is a position: pick 2 is returned as
    // printers.at(2). Filtering or sorting one list alone would return the wrong printer.
    QList<UiChoice> choices;
    for (const SystemPrinter &p : printers) {
        UiChoice choice;
        choice.text = p.name;
        if (current && p.name == *current)
            choice.markIcon = kPrinterMark;
        choices.append(choice);
    }
    const std::optional<int> picked = co_await uiChoose(std::move(title), std::move(choices));
    // A dismissed dialog and a position outside the list both count as no choice.
    if (!picked || *picked < 0 || *picked >= printers.size())
        co_return std::nullopt;
    co_return printers.at(*picked);
}

SelectDeskTopPrinter::SelectDeskTopPrinter(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("selectDeskTopPrinter"));
    const ThemeData &theme = currentTheme();
    auto *header = plainLabel(tt(QStringLiteral("选择打印机")), kHeaderSize, theme.components.textColor, QFont::Bold);
    header->setObjectName(QStringLiteral("printerHeader"));
    m_count = plainLabel(QString(), kCountSize, theme.dialog.amount);
    m_count->setObjectName(QStringLiteral("printCount"));
    auto *headerRow =
        Row{align(Qt::AlignVCenter, header), Space{kCountGap}, align(Qt::AlignVCenter, m_count), Stretch{}}.emerge();
    headerRow->setFixedHeight(kHeaderHeight);

    ClickItem::Params button;
    button.onTap = [this] { choose(); };
    button.value = m_params.printerName;
    button.hint = tt(QStringLiteral("点击选择打印机"));
    button.height = kButtonHeight;
    button.titleWidth = 0;
    button.valueStyle = TextStyle{kNameSize, QFont::Bold, theme.primary};
    m_button = new ClickItem(std::move(button));
    m_button->setObjectName(QStringLiteral("printerButton"));
    m_button->setFixedHeight(kButtonHeight);
    Column{headerRow, m_button}.attachTo(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setPrintCount(m_params.printCount);
}

void SelectDeskTopPrinter::setPrinterName(std::optional<QString> name)
{
    // Copied before the move below, since choose() later passes the stored name on as the one to
    // mark.
    m_params.printerName = name;
    m_button->setValue(std::move(name));
}

void SelectDeskTopPrinter::setPrintCount(std::optional<int> count)
{
    m_params.printCount = count;
    // None, 0 and negative counts hide the label; 3 shows "本单已打印 3 次".
    const bool shown = count && *count > 0;
    m_count->setText(shown ? ttArgs(QStringLiteral("本单已打印 %s 次"), {QString::number(*count)}) : QString());
    m_count->setVisible(shown);
}

QCoro::Task<void> SelectDeskTopPrinter::choose()
{
    // The panel can be destroyed while the dialog is open. self is null then, so it is tested
    // before m_params is read again.
    QPointer<SelectDeskTopPrinter> self(this);
    const auto chosen =
        co_await choosePrinter(tt(QStringLiteral("请选择已安装和连接好的本地或网络打印机...")), m_params.printerName);
    if (!self || !chosen)
        co_return;
    if (m_params.onSelect)
        m_params.onSelect(*chosen);
}
