/*
 * Lays out the four output buttons and runs each one's action as a coroutine. Every action waits
 * for build() to get the PDF bytes and ends quietly when there are none; the two printing actions
 * then wrap the bytes into a PrintJob with jobOf(), while saving and mailing pass them on as they
 * are. The row can be destroyed during any wait, so an action checks that it still exists, or
 * relies on build() having checked, before it touches a member again. Printing at once also
 * settles and remembers the printer before the document is made.
 */
#include "print/desktop_print_button.h"

#include "model/bill/bm.h"
#include "print/select_desktop_printer.h"
#include "services/sys_email.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/media_picker.h"
#include "widgets/theme/theme.h"

#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kRowHeight = 40;
constexpr int kIconBox = 40;
constexpr double kIconSize = 22;
constexpr int kGap = 8;
// Icon font glyphs of the three icon buttons.
constexpr int kDialogGlyph = 0xE8B8; // settings
constexpr int kPdfGlyph = 0xE415;    // picture_as_pdf
constexpr int kMailGlyph = 0xE0BE;   // email

} // namespace

DesktopPrintButton::DesktopPrintButton(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("desktopPrintButton"));
    const ThemeData &theme = currentTheme();
    ExButton::Params now;
    now.text = tt(QStringLiteral("立即打印"));
    now.style = TST::primaryBold().withColor(Qt::white);
    now.color = theme.primary;
    now.borderColor = theme.primary;
    now.height = kRowHeight;
    now.onPressed = [this] { printNow(); }; // not awaited, as the three below
    m_printNow = new ExButton(std::move(now));
    m_printNow->setObjectName(QStringLiteral("printNowButton"));
    m_printNow->setToolTip(tt(QStringLiteral("按选择的打印机及纸张立即打印")));

    // Holds the theme by reference, which works because it is called only while the constructor
    // runs; onPressed is moved into the button and lives on with it.
    const auto iconButton = [&theme](int glyph, const QString &name, const QString &tooltip,
                                     std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = kIconSize;
        p.color = theme.primary;
        p.borderColor = theme.primary;
        p.width = kIconBox;
        p.height = kIconBox;
        p.padding = QMargins();
        p.tooltip = tooltip;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        return b;
    };
    m_dialog = iconButton(kDialogGlyph, QStringLiteral("printDialogButton"),
                          tt(QStringLiteral("打开系统打印配置，再进行打印")), [this] { printWithDialog(); });
    m_pdf = iconButton(kPdfGlyph, QStringLiteral("printPdfButton"), tt(QStringLiteral("将打印内容输出到pdf文件")),
                       [this] { savePdf(); });
    m_mail = iconButton(kMailGlyph, QStringLiteral("printMailButton"), tt(QStringLiteral("将pdf文件发送到对方邮箱")),
                        [this] { mailPdf(); });
    Row{flex(1, m_printNow), Space{kGap}, m_dialog, Space{kGap}, m_pdf, Space{kGap}, m_mail}.attachTo(this);
}

QCoro::Task<std::optional<QByteArray>> DesktopPrintButton::build()
{
    QPointer<DesktopPrintButton> self(this);
    if (!m_params.buildPdf)
        co_return std::nullopt;
    // A copy in this coroutine's own frame: the builder's coroutine may use what its function
    // object captured, and setParams() or the end of the row could destroy the member while it is
    // suspended.
    const auto builder = m_params.buildPdf;
    std::optional<QByteArray> bytes = co_await builder();
    // The row is tested first, so callers that get bytes may use members straight away.
    if (!self || !bytes || bytes->isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

// Call it only after build(), since the page format is asked for here. Without a pageFormat
// callback a default PrintPageFormat is used.
PrintJob DesktopPrintButton::jobOf(QByteArray bytes) const
{
    const PrintPageFormat f = m_params.pageFormat ? m_params.pageFormat() : PrintPageFormat{};
    return PrintJob{std::move(bytes), m_params.title, QSizeF(f.width, f.height),
                    QMarginsF(f.marginLeft, f.marginTop, f.marginRight, f.marginBottom), m_params.landscape};
}

QCoro::Task<void> DesktopPrintButton::printNow()
{
    QPointer<DesktopPrintButton> self(this);
    // Works on a copy, so a setParams() during the waits below cannot switch the printer of a
    // print already started.
    std::optional<SystemPrinter> printer = m_params.printer;
    if (!printer) {
        printer = co_await choosePrinter(tt(QStringLiteral("请选择已安装和连接好的本地或网络打印机...")), std::nullopt);
        if (!self || !printer)
            co_return;
    }
    // The printer is stored and announced before the document is built, so the choice is kept even
    // if nothing gets printed.
    if (!m_params.printerKey.isEmpty())
        Prefs::getInstance().putObject(m_params.printerKey, printer->toJson());
    m_params.printer = printer;
    update();
    if (m_params.onSelectPrinter)
        m_params.onSelectPrinter(*printer);
    // The owner's callback runs foreign code that may close the window, so the row is tested again
    // before build() reads its members.
    if (!self)
        co_return;

    std::optional<QByteArray> bytes = co_await build();
    if (!bytes || !self)
        co_return;
    // Copied before the last wait: the row may be gone when the printer answers, and from there on
    // only locals are used.
    const std::optional<qint64> billId = m_params.billId;
    uiToast(tt(QStringLiteral("正在打印...")));
    // The bill counts as printed only once the printing system took the job; a refused or
    // unreachable printer says why and logs nothing.
    const Result<void> printed = co_await PrintService::instance().printDirect(*printer, jobOf(std::move(*bytes)));
    if (!printed) {
        // Takes away the "printing" toast first, so that it does not stand beside the failure
        // message.
        uiDismissToasts();
        co_await uiTips(ttArgs(QStringLiteral("打印失败：%s"), {printed.error().message}));
        co_return;
    }
    BM::postBillActionLog(tt(QStringLiteral("电脑端单据打印")), billId); // not awaited: the print is done
}

QCoro::Task<void> DesktopPrintButton::printWithDialog()
{
    std::optional<QByteArray> bytes = co_await build();
    // No separate test of the row is needed: build() answers none when it has gone.
    if (!bytes)
        co_return;
    // The system's dialog has shown the user what came of it; a cancel answers an error too.
    (void)co_await PrintService::instance().printWithDialog(jobOf(std::move(*bytes)), QPointer<QObject>(this));
}

QCoro::Task<void> DesktopPrintButton::savePdf()
{
    std::optional<QByteArray> bytes = co_await build();
    if (!bytes)
        co_return;
    const Result<std::optional<QString>> saved =
        co_await MediaPicker::shareBytesFile(std::move(*bytes), m_params.title, QStringLiteral("application/pdf"));
    // Only an error is reported; a success without a path passes silently. No member is read after
    // the wait, so the row may have gone by now.
    if (!saved)
        uiToast(saved.error().message);
}

QCoro::Task<void> DesktopPrintButton::mailPdf()
{
    std::optional<QByteArray> bytes = co_await build();
    // Building can take a while; if the row was hidden meanwhile, no mail is started for it. A
    // missing address is passed on as an empty recipient.
    if (!bytes || !isVisible())
        co_return;
    co_await SysEmail::sendTpEmail(std::move(*bytes), QPointer<QObject>(this), m_params.email.value_or(QString()),
                                   m_params.title, QStringLiteral("pdf"));
}
