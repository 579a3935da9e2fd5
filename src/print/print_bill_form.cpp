/*
 * Drives a bill's print window: the template list is fetched, one template is picked and its
 * detail loaded, and that sets the paper, the fit width and the pages of the preview. Actions
 * change the members, and redraw() then pushes them into the widgets, which exist only once body()
 * has run. Preview and PDF both go through the one shared PrintModel, so each takes its layout
 * turn first and then runs initTemplate(), buildPrintData() and the page builder in that order.
 * The window can close during any of these waits, so the coroutines test a QPointer to the form
 * before they touch its members again.
 */
#include "print/print_bill_form.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/print_model.h"
#include "print/desktop_other_print_set.h"
#include "print/pdf_preview.h"
#include "print/print_bill_pdf.h"
#include "print/template/print_edit_template_page.h"
#include "print/template/print_select_template_page.h"
#include "print/select_desktop_printer.h"
#include "print/select_print_paper.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Layouting;

namespace {

// Preference keys: a changed string no longer finds what was stored under the old one.
// printParams() also hands kPrinterKey to the print button.
const QString kPrinterKey = QStringLiteral("desktopBillPrinter");
const QString kTemplateKey = QStringLiteral("selectBillTemplateId");
const QString kFontSizeKey = QStringLiteral("desktopFontSize");
const QString kCharScaleKey = QStringLiteral("englishCharScale");
const QString kHelpVideo = QStringLiteral("sys/help/desktop/print_config.mp4");

constexpr int kTopSpace = 40;
constexpr int kHeaderHeight = 50;
constexpr int kEntryHeight = 36;
constexpr qreal kTitleSize = 15.6;
constexpr qreal kHeaderSize = 15;
constexpr qreal kEntrySize = 14;
constexpr double kGlyphSize = 22;
constexpr double kTitleGlyphSize = 20;
constexpr int kColumnPadding = 10;
constexpr int kGap = 10;
// Glyphs of the icon font.
constexpr int kHelpGlyph = 59202;
constexpr int kDeleteGlyph = 0xE70A;
constexpr int kEditGlyph = 58945;
constexpr int kAddGlyph = 0xE622;
constexpr int kCheckGlyph = 58906;
constexpr int kCloseGlyph = 0xE620;
constexpr int kZoomInGlyph = 59104;
constexpr int kZoomOutGlyph = 58883;
constexpr qreal kChangeTextSize = 12;
// A line is 0.8 of the print font size wide per character on the screen at zoom 1.
constexpr double kScreenCharWidth = 0.8;

// The translated title of the paper a template's "page_type" names; empty for none.
QString paperTitle(std::optional<qint64> pageType)
{
    // A page type is an index into PAGE_TYPES(), so valid values run from 0 to size() - 1. The
    // empty optional is tested first because the two comparisons after it dereference it.
    if (!pageType || *pageType < 0 || *pageType >= PAGE_TYPES().size())
        return QString();
    return PAGE_TYPES()[*pageType].title();
}

// One template of the list: its name and paper on one line, the one in use bold in the primary
// colour with a check mark at its end.
class TemplateEntry : public ClickArea
{
public:
    TemplateEntry(const TemplateListData &entry, bool current, std::function<void()> onTap)
        : ClickArea(std::move(onTap)), m_current(current)
    {
        setObjectName(QStringLiteral("templateEntry"));
        const ThemeData &theme = currentTheme();
        const QColor colour = current ? theme.primary : theme.page.secondaryText;
        // A template "A" on a paper titled "B" reads "A-B". Without a name it reads "-B", and with
        // an unknown paper "A-", so the dash stays in all cases.
        auto *text = new ElidedLabel(entry.name.value_or(QString()) + QLatin1Char('-') + paperTitle(entry.pageType));
        text->setObjectName(QStringLiteral("templateEntryText"));
        text->setFont(sysFont(kEntrySize, current ? QFont::Bold : QFont::Normal));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, colour);
        text->setPalette(pal);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kGap);
        // The stretch factor gives the text all spare width, which pushes the check mark to the
        // end of the line.
        row->addWidget(text, 1);
        if (current) {
            auto *mark = new ExIcon(kCheckGlyph, kGlyphSize, colour);
            mark->setObjectName(QStringLiteral("templateEntryMark"));
            row->addWidget(mark);
        }
        setFixedHeight(kEntryHeight);
        setCursor(Qt::PointingHandCursor);
    }

    bool current() const { return m_current; }

private:
    bool m_current;
};

// The button is returned without a parent; the row that body() builds takes it over.
ExIconButton *glyphButton(const QString &name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = kGlyphSize;
    p.color = currentTheme().primary;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

// Both values are static in PrintModel and so shared with its other users. They are set in the
// constructor, before a layout or the fit width reads the font size.
void readPrintSettings()
{
    // Matching the prefix takes in "zh" as well as longer codes such as "zh_CN". It decides only
    // the defaults, 10 and 1.2 against 8.5 and 1.0; a stored value wins in either language.
    const bool chinese = Language::currLan().code.startsWith(QLatin1String("zh"));
    const Prefs &prefs = Prefs::getInstance();
    PrintModel::setPrintFontSize(prefs.getDouble(kFontSizeKey, chinese ? 10 : 8.5));
    PrintModel::setEnglishCharScale(prefs.getDouble(kCharScaleKey, chinese ? 1.2 : 1.0));
}

// Nothing stored, an empty object and an object that does not parse all end as "no printer", so a
// damaged entry leaves the window usable and the user simply chooses again.
std::optional<SystemPrinter> rememberedPrinter()
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(kPrinterKey);
    if (!stored || stored->empty())
        return std::nullopt;
    Result<SystemPrinter> printer = SystemPrinter::fromJson(*stored);
    if (!printer)
        return std::nullopt;
    return printer.value();
}

} // namespace

// The paper pointer aims at the table's first entry from the start, because printParams()
// dereferences it before a template has arrived. This needs a table with at least one paper.
PrintBillForm::PrintBillForm(BM &bm, QWidget *parent)
    : WindowState(parent), m_bm(bm), m_currPageType(&PAGE_TYPES().first())
{
    setObjectName(QStringLiteral("PrintBillForm"));
    readPrintSettings();
    m_printer = rememberedPrinter();
}

// m_changedTemplate is set only by pageSetupChanged(), which overwrites it at each change. One
// update therefore goes out however often the setup was altered, and none if it was left alone.
PrintBillForm::~PrintBillForm()
{
    if (m_changedTemplate)
        PrintModel::instance().updateTemplate(*m_changedTemplate); // not awaited
}

void PrintBillForm::onWindowClose()
{
    Routes::inst().back();
}

QCoro::Task<void> PrintBillForm::initData()
{
    // The request runs on by itself, so whoever awaits initData() is not held up by the server's
    // answer.
    loadTemplateList(); // not awaited
    co_return;
}

QString PrintBillForm::documentTitle() const
{
    // constFind() looks the type up without adding an entry for an unknown one. Such a type leaves
    // an empty name, and the title then starts with the blank.
    const auto config = Firm::billConfigList.constFind(m_bm.typeId);
    const QString typeName =
        config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
    return typeName + QLatin1Char(' ') + tt(QStringLiteral("打印"));
}

// The bill's own id wins. With id 0, isSaved true and effectBill.id 57 the result is 57; with id 0
// and isSaved false there is no id, whatever effectBill holds.
std::optional<qint64> PrintBillForm::savedBillId() const
{
    if (m_bm.id != 0)
        return m_bm.id;
    if (m_bm.isSaved && m_bm.effectBill.id && *m_bm.effectBill.id != 0)
        return m_bm.effectBill.id;
    return std::nullopt;
}

QList<QWidget *> PrintBillForm::templateEntries() const
{
    return m_entries;
}

// ---- loading ---------------------------------------------------------------------------------

QCoro::Task<void> PrintBillForm::loadTemplateList()
{
    QPointer<PrintBillForm> self(this);
    QList<TemplateListData> list = co_await PrintModel::instance().loadTemplateList(m_bm.typeId);
    if (!self)
        co_return;
    m_templateList = std::move(list);
    // Drawn before the empty test, so that entries of the former list disappear even when the new
    // list has none, and the names show while the detail is still on its way.
    redraw();
    if (m_templateList.isEmpty()) {
        uiToast(tt(QStringLiteral("模板为空，无法加载打印数据!")));
        co_return;
    }
    // The choice falls in three steps: the remembered template, else the first whose page type is
    // above 2, else the first of all. With page types 0, 3, 4 and nothing remembered, the second
    // entry is taken.
    const TemplateListData *pick = nullptr;
    // A remembered id that is not in this list, because the template was deleted or belongs to
    // another bill type, matches nothing and leaves the choice to the next steps.
    if (const std::optional<qint64> remembered = Prefs::getInstance().getInt(kTemplateKey)) {
        for (const TemplateListData &t : std::as_const(m_templateList))
            if (t.id.get() == *remembered) {
                pick = &t;
                break;
            }
    }
    if (!pick) {
        // A template without a page type counts as 0 here and is passed over.
        for (const TemplateListData &t : std::as_const(m_templateList))
            if (t.pageType.value_or(0) > 2) {
                pick = &t;
                break;
            }
    }
    if (!pick)
        pick = &m_templateList.first();
    // The id is passed by value. The pointer into m_templateList is not used after the call
    // suspends, so another load may replace the list meanwhile.
    co_await loadTemplateDetail(pick->id);
}

QCoro::Task<void> PrintBillForm::loadTemplateDetail(qint64 templateId)
{
    QPointer<PrintBillForm> self(this);
    std::optional<PrtTemplateData> loaded = co_await PrintModel::instance().loadTemplateDetail(templateId);
    if (!self)
        co_return;
    // A paper the table does not have is a template this form cannot show.
    if (!loaded || loaded->pageType < 0 || loaded->pageType >= PAGE_TYPES().size()) {
        uiToast(tt(QStringLiteral("无法加载打印模板!")));
        co_return;
    }
    // Members change only after the checks above, so a failed load leaves the former template and
    // its preview in place.
    m_template = std::move(*loaded);
    m_currPageType = &PAGE_TYPES()[m_template.pageType];
    // The template is applied to the paper entry before redraw(), because redraw() hands that
    // entry to the page setup panel and reads its landscape flag for the print button.
    m_currPageType->applyTemplate(m_template);
    redraw();
    co_await reBuildPrintData(true);
}

QCoro::Task<void> PrintBillForm::reBuildPrintData(bool fit)
{
    QPointer<PrintBillForm> self(this);
    // What this rebuild lays out is what the form showed when it was asked for; rebuilds asked
    // for later wait behind it and show their own.
    const PrtTemplateData tmpl = m_template;
    // The pointer is kept along with the template copy: m_currPageType may point to another paper
    // by the time the turn comes.
    PrintPageType *paper = m_currPageType;
    PrintModel &model = PrintModel::instance();
    PrintLayoutTurn turn = co_await model.takeLayoutTurn();
    if (!self)
        co_return;
    // The model holds one template and one set of rows for all screens, so this may only run once
    // the turn is held; otherwise two layouts would mix.
    model.initTemplate(tmpl);
    // With maxCharLength 80 and font size 10 the pages are 80 * 10 * 0.8 = 640 wide at zoom 1.
    // Rebuilds without fit keep the width of the last template load.
    if (fit)
        m_fitWidth = model.maxCharLength * PrintModel::printFontSize() * kScreenCharWidth;
    co_await model.buildPrintData(m_bm);
    if (!self)
        co_return;
    std::unique_ptr<PrintPreviewColumn> pages = co_await PrintBillPdf::buildPreviewWidgets(tmpl, paper, m_bm.id);
    // What follows touches only this form, so the next layout need not wait for it.
    turn.release();
    if (!self || !pages)
        co_return;
    // On this path the unique_ptr still owns the pages and frees them.
    if (!m_previewBox)
        co_return; // not shown yet: the first frame asks again
    // Ownership passes to the preview box. m_preview is a QPointer, so it turns null by itself
    // when the pages are deleted, and placePreview() then goes back to the loading text.
    m_preview = pages.release();
    m_previewBox->setWidget(m_preview);
    redraw();
}

// Lays the bill out again at the fit width already found, so that a font or paper change does not
// resize the preview. Before a template has loaded there is no id and nothing to lay out.
void PrintBillForm::reBuildPreviewForm()
{
    if (m_rebuilding || !m_template.id)
        return;
    m_rebuilding = true;
    reBuildPrintData(false); // not awaited
    m_rebuilding = false;
}

// ---- the left column's actions -----------------------------------------------------------------

void PrintBillForm::pageSetupChanged(PrintPageType &paper)
{
    m_currPageType = &paper;
    // The index comes from the distance to the first element, for example 2 for the third paper.
    // This holds only for a reference into the table itself, not for a copy, and as_const() keeps
    // the access from detaching the list and moving its elements.
    const qsizetype index = &paper - std::as_const(PAGE_TYPES()).constData();
    if (index < 0 || index >= PAGE_TYPES().size())
        return;
    // The reverse of a template load: the paper's values are written back into the template, which
    // is what the layout and the server receive.
    m_template.pageType = index;
    m_template.printType = paper.printType;
    m_template.marginTop = paper.mTop;
    m_template.marginLeft = paper.mLeft;
    m_template.marginRight = paper.mRight;
    m_template.marginBottom = paper.mBottom;
    m_template.pageDiv = paper.pageDiv;
    m_template.landscape = paper.landscape;
    m_template.pageNo = paper.pageNo;
    // Kept as a copy for the destructor, so that loading another template afterwards does not lose
    // the change.
    m_changedTemplate = m_template;
    redraw();
    // Comes last because reBuildPrintData() copies m_template as soon as it starts.
    reBuildPreviewForm();
}

// The id is remembered at the tap, before the detail has arrived, so the next list load picks this
// template again.
void PrintBillForm::chooseTemplate(qint64 templateId)
{
    Prefs::getInstance().putInt(kTemplateKey, templateId);
    // Landscape is also held in the shared paper table. It is cleared on the paper being left,
    // before applyTemplate() runs for the new one, so that it does not stay behind on that entry.
    m_currPageType->landscape = false;
    loadTemplateDetail(templateId); // not awaited
}

QCoro::Task<void> PrintBillForm::deleteTemplate()
{
    QPointer<PrintBillForm> self(this);
    // The last template cannot go, as the window would have nothing to lay out with. The test
    // comes before the question, so nobody confirms a deletion that is then refused.
    if (m_templateList.size() <= 1) {
        uiToast(tt(QStringLiteral("不能删除全部打印模板")));
        co_return;
    }
    // The template named in the question is the one deleted: the one the form shows.
    const std::optional<qint64> id = m_template.id;
    const QString paper = id ? paperTitle(m_template.pageType) : QString();
    const bool yes = co_await uiConfirm(
        ttArgs(QStringLiteral("警告\n\n删除后件不可恢复！\n\n确认删除模板 %s %s 吗？"), {m_template.name, paper}));
    if (!self || !yes || !id)
        co_return;
    const bool deleted = co_await PrintModel::instance().deleteTemplate(*id);
    if (!self || !deleted)
        co_return;
    // If the deleted template was the remembered one, its id is no longer in the new list and the
    // choice falls to another template.
    loadTemplateList(); // not awaited
}

QCoro::Task<void> PrintBillForm::editTemplate()
{
    QPointer<PrintBillForm> self(this);
    // A right that is not set counts as refused.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    const QVariant result =
        co_await Routes::inst().to<PrintEditTemplatePage>({.billTypeId = m_bm.typeId}, {.maxWindow = true});
    if (!self)
        co_return;
    bool number = false;
    // Only a numeric 0 reloads the list. A window closed without a result gives -1, and the number
    // flag catches a result that is no number, for which toInt() would also return 0.
    const int code = result.isValid() ? result.toInt(&number) : -1;
    if (number && code == 0 && m_template.id)
        loadTemplateList(); // not awaited
}

QCoro::Task<void> PrintBillForm::addTemplate()
{
    QPointer<PrintBillForm> self(this);
    const QVariant result = co_await Routes::inst().to<PrintSelectTemplatePage>({.billTypeId = m_bm.typeId});
    if (!self || !result.isValid())
        co_return;
    bool number = false;
    const qint64 id = result.toLongLong(&number);
    if (!number)
        co_return;
    loadTemplateList(); // not awaited; the new id is remembered before its answer comes
    Prefs::getInstance().putInt(kTemplateKey, id);
    m_currPageType->landscape = false;
    // The list load started above asks for the same id once its answer is in. As long as the list
    // contains that id, either order of the answers leaves the new template on show.
    co_await loadTemplateDetail(id);
}

// Both the printer panel and the print button report here, and redraw() passes the choice on to
// each of them, so the two show the same printer.
void PrintBillForm::printerChosen(const SystemPrinter &printer)
{
    m_printer = printer;
    Prefs::getInstance().putObject(kPrinterKey, printer.toJson());
    redraw();
}

// ---- the preview's zoom ------------------------------------------------------------------------

double PrintBillForm::maxViewWidth()
{
    // Taken from the window's width at the first call and kept from then on, so it must not be
    // asked for before the window has its size. A window 1400 wide gives 1100.
    if (!m_maxViewWidth)
        m_maxViewWidth = double(width() - kViewSpare);
    return *m_maxViewWidth;
}

void PrintBillForm::zoomIn()
{
    // The size after the step is tested, border included. At fit width 640 and a limit of 1100 the
    // steps reach 788 and 941.6; the next would be about 1126, so the zoom stays at 1.44.
    if (m_zoom * kZoomStep * m_fitWidth + 2 * kBoxBorder < maxViewWidth()) {
        m_zoom *= kZoomStep;
        placePreview();
    }
}

void PrintBillForm::zoomOut()
{
    // Here the zoom before the step is tested, so the last step may end below kMinZoom: from 1 it
    // goes to 0.83, 0.69, 0.58 and 0.48, and there it stops.
    if (m_zoom >= kMinZoom) {
        m_zoom /= kZoomStep;
        placePreview();
    }
}

// ---- output ------------------------------------------------------------------------------------

QCoro::Task<std::optional<QByteArray>> PrintBillForm::buildPdf()
{
    QPointer<PrintBillForm> self(this);
    // Copied before the wait, so the document is made with the template shown when it was asked
    // for, even if another one is chosen meanwhile.
    const PrtTemplateData tmpl = m_template;
    PrintPageType *paper = m_currPageType;
    // Without a template there is no page to make; said here, where the toast stays up (the
    // page builder takes its toasts down when it ends).
    if (!tmpl.id) {
        uiToast(tt(QStringLiteral("没有选择打印模板！")));
        co_return std::nullopt;
    }
    PrintModel &model = PrintModel::instance();
    PrintLayoutTurn turn = co_await model.takeLayoutTurn();
    if (!self)
        co_return std::nullopt;
    // The rows are laid out again for the template in use: a layout of another screen since the
    // preview may have replaced the model's rows.
    model.initTemplate(tmpl);
    co_await model.buildPrintData(m_bm);
    if (!self)
        co_return std::nullopt;
    QByteArray bytes = co_await PrintBillPdf::buildPdfBytes(tmpl, paper, m_bm.id);
    turn.release();
    // A document without pages (no template, no font) is no document.
    if (!self || bytes.isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

// Printer, title, landscape and bill id are snapshots, which is why redraw() must hand in new
// parameters after a change. The callbacks read the form at the moment they are called.
DesktopPrintButton::Params PrintBillForm::printParams()
{
    DesktopPrintButton::Params p;
    p.printer = m_printer;
    p.buildPdf = [this] { return buildPdf(); };
    p.title = documentTitle();
    p.landscape = m_currPageType->landscape;
    p.printerKey = kPrinterKey;
    p.onSelectPrinter = [this](const SystemPrinter &printer) { printerChosen(printer); };
    p.pageFormat = [this] { return m_currPageType->getFormat(); };
    p.billId = savedBillId();
    p.email = m_bm.customer.email.value_or(QString());
    return p;
}

// ---- the frame ---------------------------------------------------------------------------------

QWidget *PrintBillForm::title()
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params text;
    text.text = buttonLabel(tt(QStringLiteral("单据打印预览")), TextStyle{kTitleSize, QFont::Bold, theme.page.text});
    text.onPressed = [] { MediaPicker::openHttpUrl(kHelpVideo); };
    auto *textButton = new ExIconButton(std::move(text));
    textButton->setObjectName(QStringLiteral("printTitleButton"));
    ExIconButton::Params help;
    help.icon = kHelpGlyph;
    help.iconSize = kTitleGlyphSize;
    help.color = theme.primary;
    help.tooltip = tt(QStringLiteral("讲述打印预览相关细节控制"));
    help.onPressed = [] { MediaPicker::openHttpUrl(kHelpVideo); };
    auto *helpButton = new ExIconButton(std::move(help));
    helpButton->setObjectName(QStringLiteral("printHelpButton"));
    return Row{textButton, Space{4}, helpButton, Stretch{}}.emerge();
}

// Builds all widgets anew and overwrites the pointers to them. It may run again for the same form:
// the chosen template, printer and zoom live in other members, and redraw() fills the new widgets
// from those.
QWidget *PrintBillForm::body()
{
    const ThemeData &theme = currentTheme();

    // Left column.
    auto *header = plainLabel(tt(QStringLiteral("模板选择")), kHeaderSize, theme.page.text, QFont::Bold);
    m_deleteButton = glyphButton(QStringLiteral("deleteTemplateButton"), kDeleteGlyph,
                                 tt(QStringLiteral("删除当前打印模板")), [this] { deleteTemplate(); });
    m_editButton = glyphButton(QStringLiteral("editTemplateButton"), kEditGlyph,
                               tt(QStringLiteral("修改当前打印模板")), [this] { editTemplate(); });
    m_addButton = glyphButton(QStringLiteral("addTemplateButton"), kAddGlyph,
                              tt(QStringLiteral("添加选择新的打印模板")), [this] { addTemplate(); });
    QWidget *headerRow = Row{align(Qt::AlignVCenter, header), Stretch{}, m_deleteButton, m_editButton,
                             m_addButton}.emerge();
    headerRow->setFixedHeight(kHeaderHeight);

    auto *entries = new QWidget;
    entries->setObjectName(QStringLiteral("templateList"));
    m_entryColumn = new QVBoxLayout(entries);
    m_entryColumn->setContentsMargins(0, 0, 0, 0);
    m_entryColumn->setSpacing(0);
    // These pointers belong to the former frame. Left in the list, fillTemplateList() would hide
    // and delete widgets that went with it.
    m_entries.clear();

    m_pageSetup = new SelectPrintPaper(
        {.pageType = m_currPageType, .showAll = true, .onChange = [this](PrintPageType &p) { pageSetupChanged(p); }});
    m_printerPanel = new SelectDeskTopPrinter({.printerName = m_printer ? std::optional(m_printer->name) : std::nullopt,
                                               .printCount = int(m_bm.printCount),
                                               .onSelect = [this](const SystemPrinter &p) { printerChosen(p); }});
    m_fontPanel = new DesktopOtherPrintSet({.onChange = [this] { reBuildPreviewForm(); }});

    // The page setup and font panels bring their own side padding.
    const auto padded = [](QWidget *w) {
        return Row{Margins{kColumnPadding, 0, kColumnPadding, 0}, flex(1, w)}.emerge();
    };
    auto *scrolled =
        Column{padded(headerRow), padded(entries), m_pageSetup, padded(m_printerPanel), m_fontPanel, Stretch{}}
            .emerge();
    // The panels keep their own heights; the column scrolls instead of squeezing them.
    scrolled->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    auto *leftScroll = new MousePanScrollView(scrolled);
    leftScroll->setObjectName(QStringLiteral("printLeftColumn"));
    m_printButton = new DesktopPrintButton(printParams());
    auto *left = Column{Space{theme.page.windowTitleHeight + kTopSpace}, flex(1, leftScroll),
                        Margins{0, 0, 0, 0}}
                     .emerge();
    auto *buttonRow = Row{Margins{kColumnPadding, kGap, kColumnPadding, kGap}, flex(1, m_printButton)}.emerge();
    // Added below the scrolling part, so the output button stays in view however long the column
    // is. The cast relies on Column making a box layout.
    static_cast<QBoxLayout *>(left->layout())->addWidget(buttonRow);
    left->setFixedWidth(kColumnWidth);

    // Preview area.
    auto *area = new PrintPreviewArea(QStringLiteral("printPreviewArea"));
    const PdfPreviewStyle style = PdfPreviewStyle::fromTheme();
    // The loading text and the preview box lie in the same area; placePreview() shows one of them
    // at a time.
    m_loadingText = new QLabel(tt(QStringLiteral("正在加载模板打印信息...")), area);
    m_loadingText->setObjectName(QStringLiteral("printLoadingText"));
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setFont(sysFont(style.loadingTextSize));
    QPalette loadingPal = m_loadingText->palette();
    loadingPal.setColor(QPalette::WindowText, style.loadingText);
    m_loadingText->setPalette(loadingPal);
    m_previewBox = new MousePanScrollView(nullptr, MousePanScrollViewOptions{.padding = QMargins(kBoxBorder, kBoxBorder,
                                                                                               kBoxBorder, kBoxBorder)},
                                          area);
    m_previewBox->setObjectName(QStringLiteral("printPreviewBox"));
    m_previewBox->setAutoFillBackground(true);
    QPalette boxPal = m_previewBox->palette();
    boxPal.setColor(QPalette::Window, Qt::white);
    m_previewBox->setPalette(boxPal);
    m_previewBox->scrollArea()->setPalette(boxPal);
    m_previewBox->setKeyTypes({KeyType::Home, KeyType::Arrow, KeyType::Page});
    // A new frame starts without pages, so placePreview() shows the loading text until a rebuild
    // delivers them.
    m_preview = nullptr;
    // The area gets its parts before redraw() runs, since that ends in area->place().
    area->loading = m_loadingText;
    area->column = m_previewBox;

    m_closeButton = style.floatingButton(QStringLiteral("printCloseButton"), kCloseGlyph, nullptr,
                                         style.closeButton, tt(QStringLiteral("关闭")), [] { Routes::inst().back(); });
    m_zoomInButton = style.floatingButton(QStringLiteral("printZoomInButton"), kZoomInGlyph, nullptr,
                                          style.zoomButton, tt(QStringLiteral("放大打印预览")), [this] { zoomIn(); });
    m_zoomOutButton = style.floatingButton(QStringLiteral("printZoomOutButton"), kZoomOutGlyph, nullptr,
                                           style.zoomButton, tt(QStringLiteral("缩小打印预览")), [this] { zoomOut(); });
    auto *changeText = buttonLabel(tt(QStringLiteral("修改\n模板")),
                                   TextStyle{kChangeTextSize, QFont::Normal, theme.components.textColor});
    changeText->setAlignment(Qt::AlignCenter);
    m_changeButton = style.floatingButton(QStringLiteral("printChangeButton"), std::nullopt, changeText,
                                          style.changeButton, tt(QStringLiteral("编辑打印模板")), [this] { editTemplate(); });
    // The round buttons lie over the pages. They are children of the area without a layout, and
    // the area moves them itself.
    for (ExIconButton *b : {m_closeButton, m_zoomInButton, m_zoomOutButton, m_changeButton}) {
        b->setParent(area);
        area->buttons << b;
    }

    auto *box = Row{left, flex(1, area)}.emerge();
    redraw();
    // Drawn again (a theme change): the pages went with the old frame.
    if (m_template.id)
        QTimer::singleShot(0, this, [this] { reBuildPreviewForm(); });
    return box;
}

void PrintBillForm::redraw()
{
    // Loads can end before body() has run. The entry column stands for all the widgets here,
    // because body() creates them together.
    if (!m_entryColumn)
        return;
    fillTemplateList();
    // Without a loaded template there is no paper to set up.
    m_pageSetup->setVisible(m_template.id.has_value());
    m_pageSetup->setPageType(m_currPageType);
    m_printerPanel->setPrinterName(m_printer ? std::optional(m_printer->name) : std::nullopt);
    m_printerPanel->setPrintCount(int(m_bm.printCount));
    m_printButton->setParams(printParams());
    placePreview();
}

void PrintBillForm::fillTemplateList()
{
    // A tap on one of these entries is what starts a template change, so they are not deleted on
    // the spot, where the tap's own handler could still be running.
    for (QWidget *e : std::as_const(m_entries))
        e->deleteLater();
    // deleteLater() acts only once control is back in the event loop. Hiding takes the old entries
    // out of the layout now, so that they do not show together with the new ones.
    for (QWidget *e : std::as_const(m_entries))
        e->hide();
    m_entries.clear();
    for (const TemplateListData &t : std::as_const(m_templateList)) {
        const qint64 id = t.id;
        // The id is captured by value, because the list that t refers to may be replaced before
        // the tap. While no template is loaded, m_template.id is empty and no entry is marked.
        auto *entry = new TemplateEntry(t, m_template.id == std::optional<qint64>(id), [this, id] { chooseTemplate(id); });
        m_entryColumn->addWidget(entry);
        entry->show();
        m_entries << entry;
    }
}

void PrintBillForm::placePreview()
{
    if (!m_previewBox)
        return;
    const bool shown = m_preview != nullptr;
    m_loadingText->setVisible(!shown);
    m_previewBox->setVisible(shown);
    if (shown) {
        // At fit width 640 and zoom 1.2 the pages are 768 wide and the box 788, the border counted
        // on both sides.
        const int pagesWidth = int(m_fitWidth * m_zoom);
        m_preview->setDisplayWidth(pagesWidth);
        m_previewBox->setFixedWidth(pagesWidth + 2 * kBoxBorder);
    }
    // Comes last: the area arranges its parts by the sizes and visibility set above.
    if (auto *area = dynamic_cast<PrintPreviewArea *>(m_previewBox->parentWidget()))
        area->place();
}
