/*
 * Previews, prints and shares one bill or a batch of bills from a list, which is fetched page by
 * page as the user scrolls to the end. A template tab loads its detail and raises m_generation,
 * and the bills are then laid out again; bills, previews and keys are lists with a common index,
 * the rows are kept by bill id, and syncItems() turns them into widgets. Preview layouts take the
 * shared PrintModel's turn and are dropped if the generation has moved on meanwhile. Pictures are
 * captured from the preview widgets, while the PDF is made from the kept rows. Coroutines test a
 * QPointer to the page after a wait, since it can close at any time.
 */
#include "print/print_bill_page.h"

#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/help/help_video_page.h"
#include "platform/bluetooth_printer.h"
#include "print/print_page_config.h"
#include "print/print_scan_page.h"
#include "print/template/print_edit_template_page.h"
#include "print/template/print_select_template_page.h"
#include "print/receipt_config_page.h"
#include "print/receipt_output.h"
#include "services/image_utils.h"
#include "services/mobile_printer.h"
#include "services/sys_email.h"
#include "util/font_util.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/media/image_capture.h"
#include "widgets/media/media_picker.h"
#include "widgets/paint/spinner.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QCoreApplication>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Layouting;

namespace {

// These three are read in the constructor and again when the paper configuration returns; keys and
// defaults must stay the same in both places.
const QString kModeKey = QStringLiteral("receiptPrintMode");
const QString kPixelRatioKey = QStringLiteral("receiptPrintPixelRatio");
const QString kThresholdKey = QStringLiteral("receiptPrintThreshold");

// Glyphs of the icon font.
constexpr int kHelpGlyph = 59202;
constexpr int kShareGlyph = 0xE80D;
constexpr int kEditGlyph = 58945;
constexpr int kConfigGlyph = 0xE8B8;
constexpr int kMoreGlyph = 58916;
constexpr int kArrowGlyph = 59148;
constexpr int kImageGlyph = 0xE3F4;
constexpr int kPdfGlyph = 0xE415;
constexpr int kMailGlyph = 0xE0BE;

constexpr int kFloatSize = 44;
constexpr int kPrintSize = 72;
constexpr int kFloatGap = 12;
// shownWidth() takes this margin off twice when it works out the room for a page, so both have to
// use the same constant.
constexpr int kItemMargin = 5;
constexpr int kLongPressMs = 500;

// The dark ground the previews lie on.
const QColor kPreviewGround = QColor(0x55, 0x55, 0x55);

// Runs a tap's action after its own event: the action may redraw what was tapped.
std::function<void()> later(QObject *context, std::function<void()> action)
{
    // Guarded twice: the QPointer covers a tap that comes after the context has gone, and the
    // context given to singleShot() drops the action if it goes before the timer fires.
    return [context = QPointer<QObject>(context), action = std::move(action)] {
        if (context)
            QTimer::singleShot(0, context, action);
    };
}

ExIconButton *roundButton(const QString &name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    const ThemeData &t = currentTheme();
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.iconColor = Qt::white;
    p.iconPadding = QMargins();
    p.padding = QMargins();
    p.width = kFloatSize;
    p.height = kFloatSize;
    p.backgroundColor = t.primary;
    // Half the side of 44 is a radius of 22, which makes the square a circle.
    p.borderRadius = CornerRadii::all(kFloatSize / 2.0);
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

// One bill's preview on its white ground, inside the boundary it is captured from.
class PreviewItem : public QWidget
{
public:
    PreviewItem()
    {
        // Equal stretches on both sides keep the boundary in the middle of the list.
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->addStretch(1);
        m_boundary = new QWidget;
        m_boundary->setObjectName(QStringLiteral("previewBoundary"));
        // The boundary paints its own white, so a picture captured from it carries that ground and
        // not the dark one behind the list.
        m_boundary->setAutoFillBackground(true);
        QPalette pal = m_boundary->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_boundary->setPalette(pal);
        m_inner = new QVBoxLayout(m_boundary);
        m_inner->setContentsMargins(kItemMargin, kItemMargin, kItemMargin, kItemMargin);
        row->addWidget(m_boundary);
        row->addStretch(1);
        setObjectName(QStringLiteral("previewItem"));
    }

    // Shows preview (the item takes it), or nothing.
    void setPreview(PrintPreviewColumn *preview, int width)
    {
        // syncItems() calls this for each item at each redraw and resize. A preview that is
        // already shown at the same width must therefore cost nothing, and a new width only sizes
        // it again.
        if (preview == m_preview) {
            if (preview && width != m_width) {
                m_width = width;
                showAt(width);
            }
            return;
        }
        // loadPrintData() may have scheduled the same pages for deletion already. That does no
        // harm: a second deleteLater() has no effect, and the QPointer is null once they have
        // gone.
        if (m_preview) {
            m_preview->hide();
            m_preview->deleteLater();
        }
        m_preview = preview;
        m_width = width;
        // Without pages the boundary is hidden, so no empty white box is left in the list.
        m_boundary->setVisible(preview != nullptr);
        if (preview) {
            // The width is set first because the boundary's size is taken from the resulting
            // preview: pages of 300 by 800 give a boundary of 310 by 810 with the margin of 5.
            preview->setDisplayWidth(width);
            m_inner->addWidget(preview);
            preview->show();
            // A fixed size spares the list from asking the pages again at every layout.
            m_boundary->setFixedSize(preview->size().grownBy(m_inner->contentsMargins()));
        }
    }
    PrintPreviewColumn *preview() const { return m_preview; }
    // Without a preview the caller gets null, even though the boundary widget itself exists.
    QWidget *boundary() const { return m_preview ? m_boundary : nullptr; }
    // The picture of the preview drawn width wide, whatever width the zoom shows it at now: a
    // share or a print is of the bill, not of the zoom.
    QByteArray capture(int width, double pixelRatio)
    {
        if (!m_preview)
            return {};
        if (width == m_width)
            return captureImageBytes(m_boundary, pixelRatio);
        // The pages are sized for the picture, captured and set back within this one call, so the
        // zoom on screen is in place again before control returns to the event loop.
        showAt(width);
        QByteArray png = captureImageBytes(m_boundary, pixelRatio);
        showAt(m_width);
        return png;
    }
    // Set by syncItems() from the entry of m_previewKeys at the same index, or 0 if there is none.
    // Captures find their item by it.
    quint64 key = 0;

private:
    // Needs a preview; both callers test for one first.
    void showAt(int width)
    {
        m_preview->setDisplayWidth(width);
        m_boundary->setFixedSize(m_preview->size().grownBy(m_inner->contentsMargins()));
        // Lays the boundary out now. The layout would otherwise wait for a posted event, and a
        // capture right after it would still show the old geometry.
        m_inner->activate();
    }

    QWidget *m_boundary = nullptr;
    QVBoxLayout *m_inner = nullptr;
    QPointer<PrintPreviewColumn> m_preview;
    // The width shown in the list, zoom included. capture() compares with it and goes back to it.
    int m_width = 0;
};

} // namespace

// The paper's width over the previews: its text centred on a line as long as a printed line.
class PaperWidthBar : public QWidget
{
public:
    PaperWidthBar()
    {
        setObjectName(QStringLiteral("paperWidthBar"));
        setFixedHeight(24);
    }
    // The line width is given in the zoomed size of the pages, so callers set it again after a
    // zoom or a resize.
    void set(const QString &text, int lineWidth)
    {
        m_text = text;
        m_lineWidth = lineWidth;
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::white, 1));
        const int y = height() / 2;
        // Centres the line: in a bar 400 wide, a line of 300 runs from 50 to 350.
        const int x = (width() - m_lineWidth) / 2;
        p.drawLine(x, y, x + m_lineWidth, y);
        p.setFont(sysFont(12));
        // Two pixels are added on each side of the text, so the line ends a little before the
        // letters.
        const QRect box = p.fontMetrics().boundingRect(m_text).adjusted(-2, 0, 2, 0);
        QRect r(QPoint(0, 0), box.size());
        r.moveCenter(rect().center());
        // Filling with the ground colour interrupts the line behind the text, so this has to come
        // after the line and before the text.
        p.fillRect(r, kPreviewGround);
        p.drawText(r, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_lineWidth = 0;
};

// Tries a live bill first, then a live list, then a pair of ids. An argument that is absent or of
// another type gives a null pointer and moves on to the next form.
Result<PrintBillPage::Args> PrintBillPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    // The screens that may not include this page hand their live bill or list over by name.
    if (BM *bm = map.value(QStringLiteral("bm")).value<BM *>()) {
        Args a;
        a.bm = bm;
        return a;
    }
    if (BillListModel *list = map.value(QStringLiteral("listModel")).value<BillListModel *>()) {
        Args a;
        a.listModel = list;
        return a;
    }
    const auto id = routeOptionalInt(map, QStringLiteral("billId"));
    const auto type = routeOptionalInt(map, QStringLiteral("typeId"));
    // A malformed id is reported with its own error; only missing or unusable values reach the
    // general message below.
    if (!id.ok())
        return id.error();
    if (!type.ok())
        return type.error();
    // The bill id must be above 0, so an unsaved bill cannot be named this way. The type id only
    // has to be present.
    if (!id.value() || *id.value() <= 0 || !type.value())
        return makeError(QStringLiteral("the print page takes a saved bill's \"billId\" and \"typeId\""));
    Args a;
    a.billId = *id.value();
    a.typeId = *type.value();
    return a;
}

// m_bm is the bill the page stands for and is null for a list; m_billModel is the model that gets
// laid out. A bill given along with a list wins, and the list is then ignored.
PrintBillPage::PrintBillPage(const Args &args, QWidget *parent)
    : ScreenState(parent), m_bm(args.bm), m_listModel(args.bm ? nullptr : args.listModel),
      m_currPageType(&PAGE_TYPES().first())
{
    setObjectName(QStringLiteral("PrintBillPage"));
    if (!m_bm && !m_listModel && args.billId > 0) {
        m_ownBill = std::make_unique<BM>();
        // Opened by ids, the page owns an empty model that initData() fills, and both pointers
        // refer to it.
        m_bm = m_billModel = m_ownBill.get();
        m_loadId = args.billId;
        m_loadType = args.typeId;
    } else if (m_bm) {
        m_billModel = m_bm;
    } else {
        // For a list the own model is a work space: loadPrintData() loads one bill after another
        // into it.
        m_ownBill = std::make_unique<BM>();
        m_billModel = m_ownBill.get();
    }
    const Prefs &prefs = Prefs::getInstance();
    m_printMode = int(prefs.getInt(kModeKey).value_or(0));
    m_pixelRatio = int(prefs.getInt(kPixelRatioKey).value_or(10));
    m_threshold = int(prefs.getInt(kThresholdKey).value_or(128));

    m_tabSwitch = new QVariantAnimation(this);
    m_tabSwitch->setDuration(kTabSwitchMs);
    // A switch acts once it has settled on the selected tab, never while it moves.
    connect(m_tabSwitch, &QVariantAnimation::finished, this, [this] {
        // Exact comparison works here, because selectTab() ends the animation at double(index) and
        // whole numbers of this size have exact doubles.
        if (m_tabSwitch->currentValue().toDouble() == double(m_tabIndex))
            refreshTemplateDetail(m_tabIndex); // not awaited
    });
}

// The connections are cut before the device is let go, so that a state change caused by it does
// not call into a page being destroyed.
PrintBillPage::~PrintBillPage()
{
    for (const auto &c : std::as_const(m_bluetooth))
        disconnect(c);
    m_bluetooth.clear();
    MobilePrinter::inst().disconnectBlueDevice(); // not awaited
}

// ---- opening and loading -------------------------------------------------------------------

QCoro::Task<void> PrintBillPage::initData()
{
    const QPointer<PrintBillPage> self(this);
    if (m_loadId > 0) {
        const bool loaded = co_await m_ownBill->loadBillInfo(m_loadId, m_loadType);
        if (!self)
            co_return;
        // A failed load is treated like no bill at all and ends in the message below.
        if (!loaded)
            m_bm = nullptr;
    }
    // The first bill of the list settles the bill type, and with it which templates the page
    // offers for the whole batch.
    if (m_listModel && !m_listModel->billList.isEmpty()) {
        m_billId = m_listModel->billList.first().id;
        m_billTypeId = m_listModel->billList.first().typeId;
    } else if (m_bm) {
        m_billId = m_bm->id;
        m_billTypeId = m_bm->typeId;
    } else {
        co_await uiTips(tt(QStringLiteral("单据为空, 无法加载....")));
        // The user may have left while the message was up. Without this test the call would close
        // whatever page is on top by then.
        if (self && Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back();
        co_return;
    }
    MobilePrinter &printer = MobilePrinter::inst();
    printer.connectStorageDevice(PrinterTypes::ESC);
    // The listeners are connected only when a bluetooth device is already set as the page opens.
    if (printer.bluetoothDevice)
        initBluetoothListen();
    redrawPrinter();
    // The page is usable while the templates load: redraw() shows the loading text as long as the
    // list is empty.
    loadTemplateList(); // not awaited
}

QCoro::Task<void> PrintBillPage::loadTemplateList()
{
    const QPointer<PrintBillPage> self(this);
    // The old count tells after the answer whether tabs came or went. It is read before the wait,
    // since the list is replaced afterwards.
    const qsizetype held = m_templateList.size();
    QList<TemplateListData> list = co_await PrintModel::instance().loadTemplateList(m_billTypeId);
    if (!self)
        co_return;
    m_templateList = std::move(list);
    if (m_templateList.isEmpty()) {
        uiToast(tt(QStringLiteral("模板为空，无法加载打印数据!")));
        redraw();
        co_return;
    }
    if (m_templateList.size() != held) {
        // A new tab selection: the old index while it still names a tab.
        m_tabSwitch->stop();
        // With tab 3 of four selected and one template deleted, index 3 no longer exists and the
        // selection goes to 0; index 1 would stay.
        if (m_tabIndex >= m_templateList.size())
            m_tabIndex = 0;
    }
    redraw();
    // Runs even when the count is unchanged, because a template may have been edited under the
    // same id.
    co_await refreshTemplateDetail(m_tabIndex);
}

void PrintBillPage::selectTab(int index)
{
    if (index < 0 || index >= m_templateList.size())
        return;
    // A tap on the selected tab does nothing while all is still. During a switch it goes on and
    // restarts the move towards that tab.
    if (index == m_tabIndex && m_tabSwitch->state() != QAbstractAnimation::Running)
        return;
    // A switch interrupted halfway goes on from where it is: on the way from 0 to 2 and now at
    // 1.3, the new animation starts at 1.3.
    const QVariant from = m_tabSwitch->state() == QAbstractAnimation::Running ? m_tabSwitch->currentValue()
                                                                              : QVariant(double(m_tabIndex));
    m_tabSwitch->stop();
    // Set before the animation starts, since the finished handler compares the end value with it.
    m_tabIndex = index;
    m_tabSwitch->setStartValue(from.toDouble());
    m_tabSwitch->setEndValue(double(index));
    m_tabSwitch->start();
    // The strip marks the new tab at once; the template's detail is asked for only when the
    // animation ends.
    redrawStrip();
}

// The page type must be a valid index into the paper table. refreshTemplateDetail() has checked
// that before it calls this.
void PrintBillPage::applyTemplatePaper(const PrtTemplateData &tmpl)
{
    m_currPageType = &PAGE_TYPES()[tmpl.pageType];
    m_currPageType->applyTemplate(tmpl);
}

QCoro::Task<void> PrintBillPage::refreshTemplateDetail(int index)
{
    if (index < 0 || index >= m_templateList.size())
        co_return;
    const QPointer<PrintBillPage> self(this);
    // Each request takes the next number. If request 5 is answered after request 6 has been sent,
    // 5 no longer equals m_detailAsk and its answer is dropped.
    const quint64 ask = ++m_detailAsk;
    std::optional<PrtTemplateData> detail =
        co_await PrintModel::instance().loadTemplateDetail(m_templateList[index].id);
    // A later tab's detail is the one that counts, whichever answer comes first.
    if (!self || ask != m_detailAsk)
        co_return;
    // A paper the table does not have is a template the page cannot lay out.
    if (!detail || detail->pageType < 0 || detail->pageType >= PAGE_TYPES().size())
        co_return;
    m_currTemplate = std::move(*detail);
    // Raised before the new layout starts, so that layouts still under way for the former template
    // see the change and give up.
    ++m_generation;
    applyTemplatePaper(*m_currTemplate);
    co_await loadPrintData(true);
    if (self)
        redraw();
}

// Lays out one bill with the current template and returns its rows and pages. An empty result
// means that there is no template, the page has gone, or the template or paper changed during the
// work.
QCoro::Task<std::optional<PrintBillPage::LaidOut>> PrintBillPage::layoutBill(const BM &bill)
{
    if (!m_currTemplate)
        co_return std::nullopt;
    const QPointer<PrintBillPage> self(this);
    // Generation, template and paper are taken before the wait for the turn. They belong together,
    // and the members may already describe another tab when it comes.
    const quint64 generation = m_generation;
    const PrtTemplateData tmpl = *m_currTemplate;
    PrintPageType *paper = m_currPageType;
    PrintModel &model = PrintModel::instance();
    PrintLayoutTurn turn = co_await model.takeLayoutTurn();
    // The wait can be long if other layouts are ahead; an outdated request stops here before it
    // overwrites the model.
    if (!self || generation != m_generation)
        co_return std::nullopt;
    const Alive alive = bill.alive();
    model.initTemplate(tmpl);
    co_await model.buildPrintData(bill);
    // The bill may belong to another screen and can have gone during the wait. Its id is read
    // next, so its life is tested too.
    if (!self || !alive || generation != m_generation)
        co_return std::nullopt;
    LaidOut out;
    // Rows and widths are copied out while the turn is held, because the next layout may replace
    // them in the shared model.
    out.rows = model.billPrintRows.value(bill.id);
    m_maxImageWidth = model.maxImageWidth;
    m_previewWidth = model.previewWidth;
    out.preview = co_await PrintBillPdf::buildPreviewWidgets(tmpl, paper, bill.id);
    turn.release();
    if (!self || generation != m_generation)
        co_return std::nullopt;
    co_return out;
}

// With refresh set, everything is thrown away and loaded from the start; without it, the next page
// of a list is added. A single bill is laid out anew either way.
QCoro::Task<void> PrintBillPage::loadPrintData(bool refresh)
{
    const QPointer<PrintBillPage> self(this);
    if (!m_listModel) {
        m_loadedAll = true;
        // The entry stands before the layout is done, and its laidOut flag is set only when rows
        // have come back.
        m_printBillList = {BillEntry{m_billId, m_billTypeId, m_billModel->customer.email.value_or(QString())}};
        m_rows.clear();
        for (const auto &p : std::as_const(m_previewList))
            if (p)
                p->deleteLater();
        // An empty place keeps the previews as long as the bill list while the layout is awaited.
        m_previewList = {nullptr};
        std::optional<LaidOut> laid = co_await layoutBill(*m_billModel);
        if (!self)
            co_return;
        if (laid) {
            m_rows.insert(m_billId, std::move(laid->rows));
            m_printBillList[0].laidOut = true;
            m_previewList[0] = laid->preview.release();
        }
        // The keys are renewed before syncItems(), which copies them into the items.
        renewKeys();
        syncItems();
        co_return;
    }

    // One page load at a time; a refresh asked for meanwhile runs when the load in hand ends.
    if (m_loading) {
        if (refresh)
            m_refreshPending = true;
        co_return;
    }
    // Scrolling to the end asks again and again; once the last page is in, only a refresh gets
    // past here.
    if (m_loadedAll && !refresh)
        co_return;
    m_loading = true;
    bool reset = refresh;
    do {
        m_refreshPending = false;
        if (reset) {
            m_rows.clear();
            m_printBillList.clear();
            for (const auto &p : std::as_const(m_previewList))
                if (p)
                    p->deleteLater();
            m_previewList.clear();
            // Pages are counted from 1, and the number goes up only after a page has been taken
            // over completely.
            m_batchPage = 1;
            m_loadedAll = false;
            // With the lists empty this removes the old items and shows the footer again while the
            // first page loads.
            syncItems();
        }
        const QList<BatchPrintBillData> page = co_await m_listModel->getBatchPrintBill(m_batchPage);
        if (!self)
            co_return;
        QList<BillEntry> entries;
        QList<QPointer<PrintPreviewColumn>> previews;
        for (const BatchPrintBillData &b : page) {
            // A refresh asked for during the page makes the remaining bills pointless, so the work
            // stops at the next bill.
            if (m_refreshPending)
                break;
            BillEntry entry{b.id, b.typeId, QString()};
            PrintPreviewColumn *preview = nullptr;
            // A bill whose rows are already held is not loaded a second time.
            if (!m_rows.contains(b.id)) {
                const bool loaded = co_await m_billModel->loadBillInfo(b.id, b.typeId);
                if (!self)
                    co_return;
                if (loaded && !m_refreshPending) {
                    // The one model is filled anew for each bill, so the address is copied before
                    // the next bill replaces it.
                    entry.email = m_billModel->customer.email.value_or(QString());
                    std::optional<LaidOut> laid = co_await layoutBill(*m_billModel);
                    if (!self)
                        co_return;
                    if (laid) {
                        m_rows.insert(b.id, std::move(laid->rows));
                        entry.laidOut = true;
                        preview = laid->preview.release();
                    }
                }
            }
            // A bill that failed to load still gets an entry and an empty preview, which keeps the
            // two lists the same length.
            entries << entry;
            previews << preview;
        }
        if (m_refreshPending) {
            // The pages built in this round are not in m_previewList yet, so the reset at the top
            // would miss them; they are given up here.
            for (const auto &p : std::as_const(previews))
                if (p)
                    p->deleteLater();
            reset = true;
            // In a do-while loop, continue goes to the condition. It holds because
            // m_refreshPending is still set, and the next round clears the flag and starts again
            // at page 1.
            continue;
        }
        m_printBillList << entries;
        m_previewList << previews;
        ++m_batchPage;
        // Fewer bills than a page holds mean that this was the last one. If the total is an exact
        // multiple, one more request that brings nothing ends the loading.
        if (page.size() < kBatchPageSize)
            m_loadedAll = true;
    } while (m_refreshPending);
    // Cleared before the end-of-list check below, because onScrolled() does nothing while a load
    // is running.
    m_loading = false;
    renewKeys();
    syncItems();
    // Bills too short to fill the list leave nothing to scroll: the end is reached already.
    QTimer::singleShot(0, this, [this] {
        if (m_list)
            onScrolled(m_list->verticalScrollBar()->value());
    });
}

// Gives each bill of the list a new key from a counter that only goes up. Three bills with keys 7,
// 8 and 9 get 10, 11 and 12 after a reload, so items match again only once syncItems() has passed
// the new keys on.
void PrintBillPage::renewKeys()
{
    m_previewKeys.clear();
    for (qsizetype i = 0; i < m_printBillList.size(); ++i)
        m_previewKeys << m_nextKey++;
}

void PrintBillPage::onScrolled(int value)
{
    if (!m_list || m_loading || m_loadedAll || !isVisible())
        return;
    // Pending layout work is done first, as the scroll bar's maximum would otherwise not count the
    // items just added.
    if (QWidget *body = m_list->widget())
        body->layout()->activate();
    // Only the very end of the list asks for the next page.
    if (value < m_list->verticalScrollBar()->maximum())
        return;
    const QPointer<PrintBillPage> self(this);
    // The page is a parameter and not a capture on purpose: a coroutine keeps its parameters in
    // its own frame, while the captures go with the temporary lambda at the first suspension.
    [](QPointer<PrintBillPage> page) -> QCoro::Task<void> {
        co_await page->loadPrintData(false);
        if (page)
            page->redraw();
    }(self);
}

// Null for a bill that is not laid out. The pointer leads into m_rows and holds only until that
// map changes.
const QList<PrintRow> *PrintBillPage::rowsOf(qint64 billId) const
{
    const auto it = m_rows.constFind(billId);
    return it == m_rows.constEnd() ? nullptr : &*it;
}

QList<PrintPreviewColumn *> PrintBillPage::previews() const
{
    QList<PrintPreviewColumn *> out;
    // The cast is sound because syncItems() is the one place that fills m_items, and it adds
    // PreviewItem objects only.
    for (QWidget *w : m_items)
        out << static_cast<PreviewItem *>(w)->preview();
    return out;
}

QWidget *PrintBillPage::captureBoundary(int index) const
{
    // The index is that of the bill list. The item is then found by its key, so one that still
    // carries a former list's key is not taken for the new bill.
    if (index < 0 || index >= m_previewKeys.size())
        return nullptr;
    for (QWidget *w : m_items) {
        auto *item = static_cast<PreviewItem *>(w);
        if (item->key == m_previewKeys[index])
            return item->boundary();
    }
    return nullptr;
}

QString PrintBillPage::typeName(qint64 typeId)
{
    const auto config = Firm::billConfigList.constFind(typeId);
    return config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
}

// ---- printing ------------------------------------------------------------------------------

QCoro::Task<void> PrintBillPage::printBill()
{
    MobilePrinter &printer = MobilePrinter::inst();
    if (printer.isConnected) {
        co_await printData();
        co_return;
    }
    const QPointer<PrintBillPage> self(this);
    // The order matters: the page is tested after the wait, when it may have gone. The connection
    // state and the tap count are kept outside this method.
    if (co_await pressWithoutPrinter(PrinterTypes::ESC, m_connectTaps) && self)
        redraw();
}

QCoro::Task<void> PrintBillPage::goSearchPrint()
{
    const QPointer<PrintBillPage> self(this);
    if (co_await searchPrinter(PrinterTypes::ESC) && self)
        redraw();
}

void PrintBillPage::scrollToItem(int index)
{
    if (!m_list || index < 0 || index >= m_items.size())
        return;
    // The layout is brought up to date first, since y() would otherwise be the position before the
    // last change.
    m_list->widget()->layout()->activate();
    m_list->verticalScrollBar()->setValue(m_items[index]->y());
}

// The width found by the last layout comes first. Before there is one, the preview's natural width
// serves, and without a preview the result is 0.
int PrintBillPage::baseWidth(const PrintPreviewColumn *preview) const
{
    if (m_previewWidth > 0)
        return int(m_previewWidth);
    return preview ? int(preview->naturalWidth()) : 0;
}

int PrintBillPage::shownWidth(int base) const
{
    // Unzoomed, a paper wider than the phone (an A4 sheet) is shown whole across the screen; a
    // narrower one (a receipt) at its own width. The room is taken as if the list had its
    // vertical scroll bar, so that the bar coming or going does not resize the pages.
    double width = base;
    if (m_area && m_list) {
        const int room = m_area->width() - m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) -
                         2 * kItemMargin;
        // With an area 400 wide, a scroll bar of 10 and both margins of 5, the room is 380: a page
        // of 600 is shown at 380 and a receipt of 300 at 300. An area without a size yet leaves no
        // room, and the width is then not cut.
        if (room > 0 && width > room)
            width = room;
    }
    // The zoom applies after the fit, so a page cut to 380 is 760 wide at zoom 2 and may go past
    // the screen; the list then scrolls sideways.
    return int(std::lround(width * m_zoom));
}

QPoint PrintBillPage::contentOffset() const
{
    if (!m_list)
        return {};
    return {m_list->horizontalScrollBar()->value(), m_list->verticalScrollBar()->value()};
}

void PrintBillPage::zoomBy(double factor, QPointF focus)
{
    // Written as a negation so that a factor that is not a number is turned away along with 0 and
    // negative ones.
    if (!m_list || !(factor > 0))
        return;
    const double next = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    // At either limit the clamped value equals the current zoom, and the list is spared a new
    // layout.
    if (qFuzzyCompare(next, m_zoom))
        return;
    QScrollBar *h = m_list->horizontalScrollBar();
    QScrollBar *v = m_list->verticalScrollBar();
    // The point of the content under the fingers stays under them.
    const QPointF content(h->value() + focus.x(), v->value() + focus.y());
    // Uses the zoom reached and not the factor asked for, since the clamp may have cut it.
    const double ratio = next / m_zoom;
    m_zoom = next;
    syncItems();
    if (m_widthBar->isVisible())
        m_widthBar->set(m_widthBar->text(), shownWidth(int(m_previewWidth)));
    // The list takes the new size now, from the previews up, so that the scroll range covers it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_list, &relayout);
    // With the scroll bar at 100 and the fingers at 50, the content point is 150. Doubling the
    // zoom moves it to 300, so the bar goes to 250. setValue() cuts to the current range, which is
    // why the list had to be laid out first.
    h->setValue(int(std::lround(content.x() * ratio - focus.x())));
    v->setValue(int(std::lround(content.y() * ratio - focus.y())));
}

void PrintBillPage::panBy(QPointF delta)
{
    if (!m_list)
        return;
    // The content follows the fingers.
    QScrollBar *h = m_list->horizontalScrollBar();
    QScrollBar *v = m_list->verticalScrollBar();
    // The sign is reversed: fingers moving right by 10 lower the scroll value by 10, and the
    // content moves right with them.
    h->setValue(h->value() - int(std::lround(delta.x())));
    v->setValue(v->value() - int(std::lround(delta.y())));
}

bool PrintBillPage::gestureEvent(QEvent *event)
{
    QWidget *viewport = m_list->viewport();
    // Two fingers held still are no long press.
    if ((event->type() == QEvent::Gesture || event->type() == QEvent::NativeGesture) && m_hold)
        m_hold->stop();
    if (event->type() == QEvent::Gesture) {
        auto *e = static_cast<QGestureEvent *>(event);
        // The scroll area's own two-finger pan would move the content a second time: the pinch
        // moves it already.
        if (QGesture *pan = e->gesture(Qt::PanGesture))
            e->accept(pan);
        // gesture() gives null for a kind that is not part of the event. An event with a pan alone
        // counts as handled, one with neither is passed on.
        auto *pinch = static_cast<QPinchGesture *>(e->gesture(Qt::PinchGesture));
        if (!pinch)
            return e->gesture(Qt::PanGesture) != nullptr;
        const QPinchGesture::ChangeFlags changed = pinch->changeFlags();
        // scaleFactor() is the change since the last step and not the total, so it can be
        // multiplied onto the zoom each time.
        if (changed & QPinchGesture::ScaleFactorChanged)
            zoomBy(pinch->scaleFactor(), viewport->mapFromGlobal(pinch->centerPoint()));
        if (changed & QPinchGesture::CenterPointChanged)
            panBy(pinch->centerPoint() - pinch->lastCenterPoint());
        e->accept(pinch);
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *e = static_cast<QNativeGestureEvent *>(event);
        switch (e->gestureType()) {
        case Qt::ZoomNativeGesture:
            // The native gesture reports the change alone: a value of 0.1 means a factor of 1.1.
            zoomBy(1 + e->value(), e->position());
            break;
        case Qt::PanNativeGesture:
            panBy(e->delta());
            break;
        // Start and end carry no movement but are taken all the same, so the whole gesture stays
        // with this handler.
        case Qt::BeginNativeGesture:
        case Qt::EndNativeGesture:
            break;
        // Other native gestures, such as a rotation, are left to the normal handling.
        default:
            return false;
        }
        e->accept();
        return true;
    }
    return false;
}

QCoro::Task<void> PrintBillPage::animateToItem(int index)
{
    if (!m_list || index < 0 || index >= m_items.size())
        co_return;
    m_list->widget()->layout()->activate();
    QScrollBar *bar = m_list->verticalScrollBar();
    // The last items cannot reach the top of the view, so their position is cut to the scroll
    // range. The comparison below would otherwise not see that the list is already at its end.
    const int target = std::clamp(m_items[index]->y(), bar->minimum(), bar->maximum());
    if (bar->value() == target)
        co_return;
    // The animation belongs to this call, so that a list rebuilt meanwhile cannot take it away;
    // it stops by itself when the scroll bar goes, and the time-out then ends the wait.
    auto scroll = std::make_unique<QPropertyAnimation>(bar, "value");
    scroll->setDuration(kScrollMs);
    scroll->setStartValue(bar->value());
    scroll->setEndValue(target);
    scroll->setEasingCurve(QEasingCurve::InOutCubic);
    scroll->start();
    co_await qCoro(scroll.get(), &QAbstractAnimation::finished, std::chrono::milliseconds(kScrollMs * 5));
}

QCoro::Task<QByteArray> PrintBillPage::capturePreview(int index, int pixelRatio)
{
    const QPointer<PrintBillPage> self(this);
    // The item is scrolled into view first; the waits here let it be laid out and painted.
    co_await animateToItem(index);
    if (!self)
        co_return QByteArray();
    // Drawn before it is captured.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return QByteArray();
    // The bounds are tested again, because the list may have been reloaded and become shorter
    // during the waits.
    if (index < 0 || index >= m_previewKeys.size())
        co_return QByteArray();
    for (QWidget *w : std::as_const(m_items)) {
        auto *item = static_cast<PreviewItem *>(w);
        if (item->key == m_previewKeys[index])
            co_return item->capture(baseWidth(item->preview()), pixelRatio);
    }
    co_return QByteArray();
}

QCoro::Task<void> PrintBillPage::printData()
{
    const QPointer<PrintBillPage> self(this);
    // The output gets copies of the settings and callbacks into the page. Each callback tests the
    // QPointer, so a page closed during the printing yields empty pictures and no rows.
    ReceiptOutput::Source source;
    for (const BillEntry &e : std::as_const(m_printBillList))
        source.billIds << e.id;
    source.printMode = m_printMode;
    source.pixelRatio = m_pixelRatio;
    source.threshold = m_threshold;
    source.maxImageWidth = m_maxImageWidth;
    // Set only for a list, where more bills may be ticked than have been loaded so far.
    if (m_listModel)
        source.tickedCount = m_listModel->selectCount;
    if (m_list) {
        // This lambda is no coroutine itself but only returns a task, so its captures are not
        // needed once it has returned.
        source.capturePreview = [self](int index, int ratio) -> QCoro::Task<QByteArray> {
            if (!self)
                return []() -> QCoro::Task<QByteArray> { co_return QByteArray(); }();
            return self->capturePreview(index, ratio);
        };
        source.scrollToFirst = [self] {
            if (self)
                self->scrollToItem(0);
        };
    }
    source.rowsOf = [self](qint64 id) -> const QList<PrintRow> * { return self ? self->rowsOf(id) : nullptr; };
    co_await ReceiptOutput::printData(std::move(source));
}

void PrintBillPage::initBluetoothListen()
{
    BluetoothPrinter &bt = BluetoothPrinter::instance();
    // The connections are collected so that the destructor can cut them before it lets the device
    // go.
    m_bluetooth << connect(&bt, &BluetoothPrinter::connectionChanged, this, [this](BluetoothPrinter::Connection s) {
        MobilePrinter &printer = MobilePrinter::inst();
        // Any report ends the connecting state, whether the attempt succeeded or failed.
        printer.isConnecting = false;
        printer.isConnected = s == BluetoothPrinter::Connection::connected;
        if (isMounted())
            redrawPrinter();
    });
    m_bluetooth << connect(&bt, &BluetoothPrinter::adapterChanged, this, [this](BluetoothPrinter::Adapter s) {
        // Both the state reported and the state now must be "on", as the adapter can change
        // between the signal and this call. Anything else means that the connection is lost.
        if (s == BluetoothPrinter::Adapter::on &&
            BluetoothPrinter::instance().adapterState() == BluetoothPrinter::Adapter::on)
            return;
        MobilePrinter &printer = MobilePrinter::inst();
        printer.isConnecting = false;
        printer.isConnected = false;
        if (isMounted())
            redrawPrinter();
        // An adapter that went away altogether is no adapter to switch on.
        const bool gone = BluetoothPrinter::instance().adapterState() == BluetoothPrinter::Adapter::none;
        // The message comes two seconds later and is tied to the page, so it does not appear if
        // the page has closed by then. The reason was fixed when the signal came.
        QTimer::singleShot(2000, this, [gone] {
            uiToast(gone ? tt(QStringLiteral("本机不支持蓝牙打印")) : tt(QStringLiteral("蓝牙没有打开")));
        });
    });
}

// ---- sharing -------------------------------------------------------------------------------

QCoro::Task<void> PrintBillPage::showShareSheet()
{
    const QPointer<PrintBillPage> self(this);
    // The order of these rows is the meaning of the index tested below: 0 picture, 1 PDF, 2 mail.
    // A new row has to be added in both places.
    const QList<std::pair<int, QString>> rows = {{kImageGlyph, tt(QStringLiteral("分享图片"))},
                                                 {kPdfGlyph, tt(QStringLiteral("分享pdf"))},
                                                 {kMailGlyph, tt(QStringLiteral("发送邮件"))}};
    ListSheetArgs args;
    args.itemCount = int(rows.size());
    args.builder = [rows](int i) -> QWidget * {
        const ThemeData &t = currentTheme();
        ExIconButton::Params icon;
        icon.icon = rows[i].first;
        icon.iconSize = 22;
        icon.color = t.primary;
        auto *line = Row{Margins{15, 12, 15, 12}, new ExIconButton(std::move(icon)), Space{10},
                         flex(1, plainLabel(rows[i].second, 15, t.page.text)),
                         new ExIconButton({.icon = kArrowGlyph, .iconSize = 16, .color = t.page.secondaryText})}
                         .emerge();
        line->setObjectName(QStringLiteral("shareRow%1").arg(i));
        return line;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
    // The sheet gives no index when it is closed without a choice.
    if (!self || !chosen)
        co_return;
    if (*chosen == 0)
        co_await shareImage();
    else if (*chosen == 1)
        co_await sharePdf();
    else if (*chosen == 2)
        co_await sendEmail();
}

QCoro::Task<void> PrintBillPage::shareImage()
{
    const QPointer<PrintBillPage> self(this);
    if (m_previewKeys.isEmpty() || !m_list)
        co_return;
    // With 30 bills ticked and 10 loaded, the user is asked whether the 10 are enough. A list
    // loaded in full goes on without a question.
    if (m_listModel && m_listModel->selectCount > m_printBillList.size()) {
        const bool yes = co_await uiConfirm(ttArgs(
            QStringLiteral("你批量选择了【%s】张单据进行处理，当前没有加载完全，可上滑加载全部数据后重试。确认只处"
                           "理当前 %s 张单据吗？"),
            {QString::number(m_listModel->selectCount), QString::number(m_printBillList.size())}));
        if (!self || !yes)
            co_return;
    }
    co_await animateToItem(0);
    if (!self)
        co_return;
    Toast::show(tt(QStringLiteral("正在构建图片......")), {.durationMs = 10000});
    QList<QByteArray> pictures;
    for (int i = 0; i < m_printBillList.size(); ++i) {
        QByteArray png = co_await capturePreview(i, kCapturePixelRatio);
        if (!self)
            co_return;
        // A bill without a preview gives no picture and is left out; the others are still shared.
        if (!png.isEmpty())
            pictures << std::move(png);
    }
    // Taking the pictures scrolled through the list, so it is brought back to the first bill.
    co_await animateToItem(0);
    if (!self)
        co_return;
    if (pictures.isEmpty()) {
        ToastHost::dismissAll();
        co_return;
    }
    QByteArray bytes;
    // A single picture is shared as it was captured; only several need to be joined into one.
    if (pictures.size() == 1) {
        bytes = pictures.first();
    } else {
        Result<QByteArray> merged = ImageUtils::mergeImagesVertically(pictures);
        if (!merged.ok()) {
            ToastHost::dismissAll();
            uiToast(ttArgs(QStringLiteral("分享失败: %s"), {merged.error().message}));
            co_return;
        }
        bytes = std::move(merged).value();
    }
    ToastHost::dismissAll();
    // A random name keeps one shared picture from colliding with another.
    const Result<std::optional<QString>> saved = co_await MediaPicker::shareBytesFile(
        bytes, QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("image/png"));
    // Only a failure is reported. A success that carries no path passes without a message.
    if (!saved)
        uiToast(saved.error().message);
}

QCoro::Task<void> PrintBillPage::sharePdf()
{
    const QPointer<PrintBillPage> self(this);
    if (!m_currTemplate || m_printBillList.isEmpty())
        co_return;
    // The message only informs: after it, the first bill is still shared.
    if (m_listModel && m_listModel->selectCount > 1) {
        co_await uiTips(tt(QStringLiteral("当前只能处理当前一张单据的数据")));
        if (!self)
            co_return;
    }
    // Copied, because the bill list can be replaced during the waits that follow.
    const BillEntry first = m_printBillList.first();
    const QList<PrintRow> *rows = rowsOf(first.id);
    if (!rows)
        co_return;
    // The font is loaded when it is first needed, since the page builder cannot make a document
    // without one.
    if (!FontUtil::printFontBytes()) {
        co_await FontUtil::setFontPath();
        if (!self)
            co_return;
    }
    // The first bill's own rows, laid out when it was loaded: its model may hold another bill now.
    const QList<PrintRow> kept = *rows;
    const PrtTemplateData tmpl = *m_currTemplate;
    PrintPageType *paper = m_currPageType;
    PrintModel &model = PrintModel::instance();
    PrintLayoutTurn turn = co_await model.takeLayoutTurn();
    if (!self)
        co_return;
    model.initTemplate(tmpl);
    // buildPdfBytes() is given only a bill id, so the kept rows are put into the model under that
    // id. This takes the place of buildPrintData() and has to happen while the turn is held.
    model.billPrintRows.insert(first.id, kept);
    const QByteArray pdf = co_await PrintBillPdf::buildPdfBytes(tmpl, paper, first.id);
    turn.release();
    if (!self || pdf.isEmpty())
        co_return;
    const Result<std::optional<QString>> saved =
        co_await MediaPicker::shareBytesFile(pdf, typeName(first.typeId), QStringLiteral("application/pdf"));
    if (!saved)
        uiToast(saved.error().message);
}

QCoro::Task<void> PrintBillPage::sendEmail()
{
    const QPointer<PrintBillPage> self(this);
    if (m_previewKeys.isEmpty() || m_printBillList.isEmpty())
        co_return;
    // As with the PDF, the message does not end the action; the first bill is sent.
    if (m_listModel && m_listModel->selectCount > 1) {
        co_await uiTips(tt(QStringLiteral("当前只能处理当前一张单据的数据")));
        if (!self)
            co_return;
    }
    const BillEntry first = m_printBillList.first();
    Toast::show(tt(QStringLiteral("正在构建图片......")), {.durationMs = 10000});
    const QByteArray png = co_await capturePreview(0, kCapturePixelRatio);
    // Taken down before the page is tested, so that a page closed during the capture does not
    // leave the message standing.
    ToastHost::dismissAll();
    if (!self || png.isEmpty())
        co_return;
    // The address is the one kept with the entry when the bill was loaded, because for a list the
    // model may hold another bill by now.
    co_await SysEmail::sendTpEmail(png, QPointer<QObject>(this), first.email, typeName(first.typeId),
                                   QStringLiteral("png"));
}

// ---- templates and settings ------------------------------------------------------------------

QCoro::Task<void> PrintBillPage::showLongPressMenu()
{
    const QPointer<PrintBillPage> self(this);
    // The menu is about the template of the tab on show, whether or not its layout has come yet:
    // the last one laid out may be another tab's, and the shared print model another screen's.
    if (m_tabIndex < 0 || m_tabIndex >= m_templateList.size())
        co_return;
    // A copy, since the list may be reloaded while the menu is open and the chosen action must
    // still apply to the template it named.
    const TemplateListData shown = m_templateList.at(m_tabIndex);
    // A template "A" with a page width of 80 gives "80mmA" followed by the word for template.
    const QString chosen = chosenHeading(QString::number(shown.pageWidth.value_or(0)) + QStringLiteral("mm") +
                                         shown.name.value_or(QString()) + tt(QStringLiteral("模板")));
    // Row 0 is only the heading, so the actions start at 1 and a tap on 0 does nothing.
    const QStringList texts = {chosen, tt(QStringLiteral("设为首选打印模板")), tt(QStringLiteral("删除模板")),
                               tt(QStringLiteral("蓝牙打印设置"))};
    ListSheetArgs args;
    args.itemCount = int(texts.size());
    args.builder = [texts](int i) -> QWidget * {
        const ThemeData &t = currentTheme();
        auto *label = plainLabel(texts[i], i == 0 ? 13 : 15, i == 0 ? t.page.secondaryText : t.page.text);
        label->setAlignment(Qt::AlignCenter);
        auto *line = Row{Margins{15, 12, 15, 12}, flex(1, label)}.emerge();
        line->setObjectName(QStringLiteral("menuRow%1").arg(i));
        return line;
    };
    const std::optional<int> tapped = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!self || !tapped)
        co_return;
    if (*tapped == 1)
        co_await topTemplate(shown.id);
    else if (*tapped == 2)
        co_await deleteTemplate(shown.id);
    else if (*tapped == 3)
        co_await Routes::inst().to<ReceiptConfigPage>();
}

QCoro::Task<void> PrintBillPage::topTemplate(qint64 id)
{
    const QPointer<PrintBillPage> self(this);
    const bool done = co_await PrintModel::instance().topTemplate(id);
    if (!self || !done)
        co_return;
    // Awaited, so that selectTab() finds the new list and not the former one.
    co_await loadTemplateList();
    if (self)
        selectTab(0);
}

QCoro::Task<void> PrintBillPage::deleteTemplate(qint64 id)
{
    const QPointer<PrintBillPage> self(this);
    // Nobody is asked to confirm a deletion the right would refuse.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除打印模板")));
        co_return;
    }
    // The page needs one template to lay anything out, so the last one is kept.
    if (m_templateList.size() <= 1) {
        uiToast(tt(QStringLiteral("不能删除全部打印模板")));
        co_return;
    }
    const bool yes = co_await uiConfirm(tt(QStringLiteral("警告\n\n删除后件不可恢复！\n\n需要删除模板吗？")));
    if (!self || !yes)
        co_return;
    const bool deleted = co_await PrintModel::instance().deleteTemplate(id);
    if (!self || !deleted)
        co_return;
    co_await loadTemplateList();
    if (self)
        selectTab(0);
}

QCoro::Task<void> PrintBillPage::editTemplate()
{
    const QPointer<PrintBillPage> self(this);
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    // The editor edits the print model's template: the one of the tab on show.
    if (m_currTemplate)
        PrintModel::instance().initTemplate(*m_currTemplate);
    const QVariant result = co_await Routes::inst().to<PrintEditTemplatePage>({.billTypeId = m_billTypeId});
    bool number = false;
    const int code = result.isValid() ? result.toInt(&number) : -1;
    // Only a numeric 0 reloads the tabs; a page left without a result gives -1 and changes
    // nothing.
    if (self && number && code == 0)
        co_await loadTemplateList();
}

QCoro::Task<void> PrintBillPage::configPage()
{
    const QPointer<PrintBillPage> self(this);
    const QVariant result = co_await Routes::inst().to<PrintPageConfig>({.pageType = m_currPageType});
    if (!self || !result.isValid())
        co_return;
    bool number = false;
    const int index = result.toInt(&number);
    // The result is an index into the paper table. Text, numbers outside the table and a page
    // without a template are all ignored.
    if (!number || index < 0 || index >= PAGE_TYPES().size() || !m_currTemplate)
        co_return;
    PrintPageType &paper = PAGE_TYPES()[index];
    PrtTemplateData &tmpl = *m_currTemplate;
    // The paper's values are written into the template that layoutBill() copies, so this has to be
    // complete before loadPrintData() runs.
    tmpl.pageType = index;
    tmpl.printType = paper.printType;
    tmpl.marginTop = paper.mTop;
    tmpl.marginLeft = paper.mLeft;
    tmpl.marginRight = paper.mRight;
    tmpl.marginBottom = paper.mBottom;
    tmpl.pageDiv = paper.pageDiv;
    tmpl.landscape = paper.landscape;
    tmpl.pageNo = paper.pageNo;
    m_currPageType = &paper;
    // Drops layouts that are still under way with the former paper.
    ++m_generation;
    PrintModel::instance().updateTemplate(tmpl); // not awaited
    co_await loadPrintData(true);
    if (!self)
        co_return;
    const Prefs &prefs = Prefs::getInstance();
    // Read again so that the next print uses the settings as they are stored now.
    m_printMode = int(prefs.getInt(kModeKey).value_or(0));
    m_pixelRatio = int(prefs.getInt(kPixelRatioKey).value_or(10));
    m_threshold = int(prefs.getInt(kThresholdKey).value_or(128));
    redraw();
}

// ---- the frame -------------------------------------------------------------------------------

QWidget *PrintBillPage::title()
{
    const ThemeData &t = currentTheme();
    auto *text = buttonLabel(tt(QStringLiteral("打印预览")), t.components.appBarTitle);
    ExIconButton::Params help;
    help.icon = kHelpGlyph;
    help.iconSize = 18;
    help.color = t.primary;
    help.tooltip = tt(QStringLiteral("讲述打印预览相关"));
    help.onPressed =
        later(this, [] { Routes::inst().to<HelpVideoPage>({.video = QStringLiteral("mobile_print.mp4")}); });
    auto *button = new ExIconButton(std::move(help));
    button->setObjectName(QStringLiteral("printHelp"));
    return Row{text, Space{4}, button}.emerge();
}

QList<QWidget *> PrintBillPage::buildHeaderActions()
{
    const PrinterSwitch printer = printerSwitchButton(later(this, [this] { goSearchPrint(); }));
    // The label is kept because redrawPrinter() writes the printer's name into it.
    m_printerName = printer.name;
    return {printer.button};
}

void PrintBillPage::buildFrame(bool again)
{
    // A rebuilt frame deletes the old strip and area with their children. The lists hold bare
    // pointers to those children, so they are emptied too.
    if (again) {
        delete m_strip;
        delete m_area;
        m_items.clear();
        m_tabs.clear();
        m_floats.clear();
    }
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    // The template strip.
    auto *stripScroll = new QScrollArea;
    stripScroll->setObjectName(QStringLiteral("templateStrip"));
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setWidgetResizable(true);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setFixedHeight(kStripHeight);
    auto *stripBody = new QWidget;
    m_stripRow = new QHBoxLayout(stripBody);
    m_stripRow->setContentsMargins(10, 10, 10, 10);
    m_stripRow->setSpacing(10);
    stripScroll->setWidget(stripBody);
    m_strip = stripScroll;
    root->addWidget(m_strip);

    // The preview area.
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("previewArea"));
    m_area->setAutoFillBackground(true);
    QPalette ground = m_area->palette();
    ground.setColor(QPalette::Window, kPreviewGround);
    m_area->setPalette(ground);
    // Two filters feed eventFilter(): the area reports its resizes, and the list's viewport the
    // touches and mouse presses.
    m_area->installEventFilter(this);
    auto *areaColumn = new QVBoxLayout(m_area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(0);
    m_loadingText = plainLabel(tt(QStringLiteral("正在加载打印预览数据，请稍后...")), 14, Qt::white);
    m_loadingText->setObjectName(QStringLiteral("previewLoading"));
    m_loadingText->setAlignment(Qt::AlignCenter);
    areaColumn->addWidget(m_loadingText, 1);
    m_widthBar = new PaperWidthBar;
    areaColumn->addWidget(m_widthBar);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("previewList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setPalette(ground);
    m_list->viewport()->setPalette(ground);
    m_list->viewport()->installEventFilter(this);
    // Two fingers zoom and move the previews: a pinch on a touch screen, a touchpad's gestures.
    m_list->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_list->viewport()->grabGesture(Qt::PinchGesture);
    auto *listBody = new QWidget;
    listBody->setPalette(ground);
    listBody->setAutoFillBackground(true);
    m_listColumn = new QVBoxLayout(listBody);
    m_listColumn->setContentsMargins(0, 5, 0, 5);
    m_listColumn->setSpacing(0);
    auto *footerLabel = plainLabel(tt(QStringLiteral("加载中")) + QStringLiteral("..."), 13, Qt::white);
    m_footer = Row{Stretch{}, footerLabel, Space{6}, new Spinner(14, 2, Qt::white), Stretch{}}.emerge();
    m_footer->setObjectName(QStringLiteral("listFooter"));
    m_footer->setFixedHeight(40);
    // The footer and the stretch are the last entries of the column. syncItems() inserts item i at
    // position i, which keeps all the bills above them, and the stretch holds a short list at the
    // top.
    m_listColumn->addWidget(m_footer);
    m_listColumn->addStretch(1);
    m_list->setWidget(listBody);
    areaColumn->addWidget(m_list, 1);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { onScrolled(v); });
    root->addWidget(m_area, 1);

    // The floating buttons.
    m_floats = {roundButton(QStringLiteral("shareButton"), kShareGlyph, tt(QStringLiteral("分享")),
                            later(this, [this] { showShareSheet(); })),
                roundButton(QStringLiteral("editTemplateButton"), kEditGlyph, tt(QStringLiteral("修改打印模板")),
                            later(this, [this] { editTemplate(); })),
                roundButton(QStringLiteral("configPageButton"), kConfigGlyph, tt(QStringLiteral("配置打印页面")),
                            later(this, [this] { configPage(); })),
                roundButton(QStringLiteral("moreButton"), kMoreGlyph, tt(QStringLiteral("更多")),
                            later(this, [this] { showLongPressMenu(); }))};
    for (QWidget *b : std::as_const(m_floats))
        b->setParent(m_area);

    const RoundPrintButton print = roundPrintButton(kPrintSize, 14, later(this, [this] { printBill(); }));
    m_printText = print.text;
    m_printButton = print.button;
    // The round buttons and the count lie over the list without a layout; placeFloats() positions
    // them by hand.
    m_printButton->setParent(m_area);
    m_printCount = plainLabel(QString(), 12, Qt::white);
    m_printCount->setObjectName(QStringLiteral("printCount"));
    m_printCount->setAlignment(Qt::AlignCenter);
    m_printCount->setParent(m_area);

    // The new column holds no items yet, so syncItems() creates them afresh from the bill list.
    m_items.clear();
    syncItems();
    redraw();
}

// Makes the widgets match the bills: surplus items go from the end, missing ones are added, and
// each then gets the preview, width and key of its index. It can be called at any time, before the
// frame exists as well.
void PrintBillPage::syncItems()
{
    if (!m_listColumn)
        return;
    // Items stay as they are; only bills that came or went add or remove theirs.
    while (m_items.size() > m_printBillList.size()) {
        QWidget *gone = m_items.takeLast();
        m_listColumn->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < m_printBillList.size(); ++i) {
        PreviewItem *item = nullptr;
        if (i < m_items.size()) {
            item = static_cast<PreviewItem *>(m_items[i]);
        } else {
            item = new PreviewItem;
            m_listColumn->insertWidget(int(i), item);
            m_items << item;
        }
        // The previews can be shorter than the bills for a moment, and a QPointer among them may
        // have turned null; both mean an empty item.
        PrintPreviewColumn *preview = i < m_previewList.size() ? m_previewList[i].data() : nullptr;
        // Without rows the bill counts as not laid out, so no preview is shown for it.
        if (!m_rows.contains(m_printBillList[i].id))
            preview = nullptr;
        item->setPreview(preview, shownWidth(baseWidth(preview)));
        item->key = i < m_previewKeys.size() ? m_previewKeys[i] : 0;
    }
    // The footer says that more bills are coming, so it goes once the last page is in.
    m_footer->setVisible(!m_loadedAll);
}

void PrintBillPage::redraw()
{
    // Loads may end before the frame is built or after the page has left the screen.
    if (!m_area || !isMounted())
        return;
    redrawStrip();
    const bool empty = m_templateList.isEmpty();
    m_loadingText->setVisible(empty);
    m_list->setVisible(!empty);
    m_widthBar->setVisible(!empty);
    if (!empty) {
        // The selected index can lie past the end of a list that has just become shorter, so the
        // last tab stands in for it.
        const TemplateListData &tab = m_templateList[std::min<qsizetype>(m_tabIndex, m_templateList.size() - 1)];
        m_widthBar->set(QStringLiteral("  ") + QString::number(tab.pageWidth.value_or(0)) + QStringLiteral("mm  "),
                        shownWidth(int(m_previewWidth)));
    }
    syncItems();
    redrawPrinter();
    // Comes after redrawPrinter(), which decides whether the print count shows and so how high the
    // print button sits.
    placeFloats();
}

void PrintBillPage::redrawStrip()
{
    if (!m_stripRow)
        return;
    // takeAt() hands over the layout item, which has to be deleted here, while its widget is
    // deleted later on its own. The stretch at the end has no widget.
    while (QLayoutItem *item = m_stripRow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_tabs.clear();
    const ThemeData &t = currentTheme();
    for (int i = 0; i < m_templateList.size(); ++i) {
        const TemplateListData &entry = m_templateList[i];
        // The selected tab shows bold with the primary colour for text and border; selectTab()
        // therefore redraws the whole strip.
        const bool selected = i == m_tabIndex;
        ExButton::Params p;
        p.text = QString::number(entry.pageWidth.value_or(0)) + QStringLiteral("mm\n") + entry.name.value_or(QString());
        p.style = TextStyle{13, selected ? QFont::Bold : QFont::Normal, selected ? t.primary : t.page.text};
        p.borderColor = selected ? t.primary : t.general.divider;
        p.padding = QMargins(12, 6, 12, 6);
        p.radius = 6;
        p.height = kStripHeight - 24;
        // The tap redraws the strip and so removes the very tab that was tapped, which is why it
        // runs through later().
        p.onPressed = later(this, [this, i] { selectTab(i); });
        auto *tab = new ExButton(std::move(p));
        tab->setObjectName(QStringLiteral("templateTab%1").arg(i));
        m_stripRow->addWidget(tab);
        m_tabs << tab;
    }
    ExButton::Params add;
    add.text = QStringLiteral("+\n") + tt(QStringLiteral("增加"));
    add.style = TextStyle{13, QFont::Normal, t.primary};
    add.borderColor = t.primary;
    add.padding = QMargins(12, 6, 12, 6);
    add.radius = 6;
    add.height = kStripHeight - 24;
    add.onPressed = later(this, [this] {
        // Page and type are parameters, as in onScrolled(), so that they outlive the lambda. A
        // page left without a choice returns no valid result, and the tabs stay as they are.
        [](QPointer<PrintBillPage> self, qint64 typeId) -> QCoro::Task<void> {
            const QVariant result = co_await Routes::inst().to<PrintSelectTemplatePage>({.billTypeId = typeId});
            if (self && result.isValid())
                co_await self->loadTemplateList();
        }(this, m_billTypeId);
    });
    auto *addButton = new ExButton(std::move(add));
    addButton->setObjectName(QStringLiteral("addTemplate"));
    m_stripRow->addWidget(addButton);
    m_stripRow->addStretch(1);
}

void PrintBillPage::redrawPrinter()
{
    const MobilePrinter &printer = MobilePrinter::inst();
    // Bluetooth reports and initData() can come here before the frame exists, so each label is
    // tested on its own.
    if (m_printerName) {
        QString name;
        // A connection being made hides the name; after that a cloud printer goes before a
        // bluetooth one. With neither, the empty text clears the former name.
        if (printer.isConnecting)
            name = tt(QStringLiteral("正在连接"));
        else if (printer.cloudPrinter)
            name = printer.cloudPrinter->printerName;
        else if (printer.bluetoothDevice)
            name = printer.bluetoothDevice->name;
        m_printerName->setText(name);
    }
    if (m_printText) {
        m_printText->setText(printer.isConnecting  ? tt(QStringLiteral("正在\n连接..."))
                             : printer.isConnected ? tt(QStringLiteral("立即\n打印"))
                                                   : tt(QStringLiteral("选择\n打印机")));
    }
    if (m_printCount) {
        // For a list m_bm is null, as there is no single bill whose count could be shown.
        const bool shown = m_bm && m_bm->printCount > 0;
        m_printCount->setVisible(shown);
        if (shown)
            m_printCount->setText(ttArgs(QStringLiteral("已打印 %s 次"), {QString::number(m_bm->printCount)}));
    }
}

void PrintBillPage::placeFloats()
{
    if (!m_area)
        return;
    const int bottom = m_area->height() - 20;
    int y = bottom;
    // The column is stacked upwards from the last button. In an area 600 high the bottom is 580,
    // so the last button of 44 sits at 536 and the one above it at 480, with the gap of 12 between
    // them.
    for (qsizetype i = m_floats.size() - 1; i >= 0; --i) {
        QWidget *b = m_floats[i];
        b->adjustSize();
        y -= b->height();
        b->move(15, y);
        b->raise();
        y -= kFloatGap;
    }
    m_printCount->adjustSize();
    // The count lies under the print button. When it is hidden it takes no height, and the button
    // moves down to the bottom line.
    const int countHeight = m_printCount->isVisible() ? m_printCount->height() + 4 : 0;
    m_printButton->adjustSize();
    m_printButton->move(m_area->width() - 15 - m_printButton->width(), bottom - countHeight - m_printButton->height());
    m_printButton->raise();
    // Centred under the print button, so the button has to be placed first.
    m_printCount->move(m_printButton->x() + (m_printButton->width() - m_printCount->width()) / 2,
                       bottom - m_printCount->height());
    m_printCount->raise();
}

bool PrintBillPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        placeFloats();
        if (m_widthBar && m_widthBar->isVisible())
            m_widthBar->set(m_widthBar->text(), shownWidth(int(m_previewWidth)));
        // The fitted width depends on the area's width, so the pages are sized again.
        syncItems();
    } else if (m_list && watched == m_list->viewport()) {
        // A zoom or pan that was handled ends here; the list would otherwise act on it as well.
        if (gestureEvent(event))
            return true;
        // A long press on the list opens the template menu.
        if (event->type() == QEvent::MouseButtonPress) {
            // The timer is made at the first press and used again afterwards.
            if (!m_hold) {
                m_hold = new QTimer(this);
                m_hold->setSingleShot(true);
                m_hold->setInterval(kLongPressMs);
                connect(m_hold, &QTimer::timeout, this, [this] { showLongPressMenu(); });
            }
            m_hold->start();
        } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) {
            // Letting go or moving before the 500 ms are over means a tap or a scroll, and the
            // menu stays closed.
            if (m_hold)
                m_hold->stop();
        }
    }
    // Presses and moves are only watched and still reach the list.
    return ScreenState::eventFilter(watched, event);
}
