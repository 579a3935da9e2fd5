/*
 * Shows a bill print template as a sheet of paper whose rows can be tapped to edit or extended
 * with plus buttons, and saves it with a name and bill types. PrintModel::instance() holds the
 * rows and the paper width; the page keeps the name, the type ids and two field catalogues shared
 * with the row editors. loadData fills these, and model changes lead through scheduleRedraw to
 * redraw, which rebuilds the paper bar and the rows. Coroutines hold a QPointer to the page and
 * test it after a wait before they touch members.
 */
#include "print/template/print_edit_template_page.h"

#include "model/firm.h"
#include "print/print_widgets.h"
#include "print/template/print_edit_field_page.h"
#include "print/template/print_edit_image_page.h"
#include "print/template/print_edit_table_page.h"
#include "print/template/print_row_editor_args.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

const QString kHelpVideo = QStringLiteral("sys/help/desktop/print_edit.mp4");
// The style of a goods group that gets no calculated columns in loadFieldList.
const QString kCombined = QStringLiteral("组合展示");
// Every calculated column added by loadFieldList carries this one id, so code that looks for such
// a column must compare exKey as well.
constexpr qint64 kCalcFieldId = 117;

// The look of the page; the paper is drawn as the print preview draws it.
struct EditorLook
{
    qreal titleSize = 15.6;
    qreal hintSize = 12;
    qreal sheetTitleSize = 15;
    qreal sheetTextSize = 12;
    int helpGlyph = 59202;
    int addGlyph = 0xE622;
    int pictureGlyph = 0xE3F4;
    double plusSize = 16;
    int paperPadding = 16;
    int barHeight = 36;
    int choiceSpacing = 10;
    QColor surround = QColor::fromRgba(0xFF5A5A5A);
    QColor paper = Qt::white;
    QColor line = QColor::fromRgba(0xFF999999);
    QColor sample = QColor::fromRgba(0xFF333333);
    QColor sampleBackground = QColor::fromRgba(0xFFF7F7F7);
};

// Built on the first call and then shared read-only by the page and its helpers.
const EditorLook &look()
{
    static const EditorLook l;
    return l;
}

// An unknown id, or a type without a name, gives an empty string. billTypeNames still joins it,
// leaving an empty place between the commas.
QString typeNameOf(qint64 typeId)
{
    const auto it = Firm::billConfigList.constFind(typeId);
    return it == Firm::billConfigList.cend() ? QString() : it->typeName.value_or(QString());
}

// A thin line as wide as the paper with the paper button in its middle.
class PaperBar : public QWidget
{
public:
    PaperBar(QWidget *button, int width) : m_button(button)
    {
        // The bar is as wide as the paper but at least 20 more than the button: a 180 wide button
        // over 150 wide paper gives 200, so a piece of line remains on each side.
        setFixedSize(std::max(width, button->sizeHint().width() + 20), look().barHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(button);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(look().line, 1));
        // The line is drawn in two pieces that stop just short of the button, using its position
        // after layout.
        const int y = height() / 2;
        p.drawLine(0, y, m_button->x() - 2, y);
        p.drawLine(m_button->geometry().right() + 2, y, width(), y);
    }

private:
    QWidget *m_button;
};

// One row on the paper: the row's preview on its background; a tap anywhere on it opens the
// row's editor.
QWidget *rowTile(const PrintRow &row, std::function<void()> onTap)
{
    auto *tile = new ClickArea(std::move(onTap));
    tile->setObjectName(QStringLiteral("templateRowTile"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setToolTip(tt(QStringLiteral("修改当前行的打印内容")));
    // Without this the Window colour set below would not be painted on a plain child widget.
    tile->setAutoFillBackground(true);
    QPalette pal = tile->palette();
    // Tables are tinted to stand out from the white rows. The type is optional, and a row without
    // one compares unequal and gets the paper colour.
    const bool table = row.row.rowType == QStringLiteral("table");
    pal.setColor(QPalette::Window, table ? currentTheme().lightPrimary : look().paper);
    tile->setPalette(pal);
    auto *box = new QVBoxLayout(tile);
    box->setContentsMargins(0, 2, 0, 2);
    box->addWidget(new PrintRowWidget(row), 0, Qt::AlignHCenter);
    return tile;
}

QLabel *sampleLine(const QString &text, Qt::Alignment alignment = Qt::AlignLeft, bool bold = false)
{
    QLabel *l = plainLabel(text, look().sheetTextSize, look().sample, bold ? QFont::Bold : QFont::Normal);
    l->setAlignment(alignment);
    return l;
}

QWidget *textSample()
{
    return Column{Spacing{2}, sampleLine(tt(QStringLiteral("销售单")), Qt::AlignHCenter, true),
                  sampleLine(tt(QStringLiteral("客户：某某公司"))),
                  sampleLine(QStringLiteral("- - - - - - - - - - - - - - - -")),
                  sampleLine(tt(QStringLiteral("联系地址：xx市xx街xx号...")))}
        .emerge();
}

QWidget *tableSample()
{
    auto *grid = new QWidget;
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(2);
    const QStringList head{tt(QStringLiteral("品名")), tt(QStringLiteral("数量")), tt(QStringLiteral("单价")),
                           tt(QStringLiteral("金额"))};
    // The amounts agree with the payment lines below: 2 x 10 = 20 and 1 x 8 = 8.
    const QList<QStringList> lines{
        {QStringLiteral("A货品"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("20")},
        {QStringLiteral("B货品"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("8")}};
    for (int c = 0; c < head.size(); ++c)
        g->addWidget(sampleLine(head[c], Qt::AlignLeft, true), 0, c);
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            g->addWidget(sampleLine(lines[r][c]), r + 1, c);
    // The payments span all four columns. Their grid rows 3 and 4 are fixed numbers after the
    // heading and two goods lines, so another goods line means moving them.
    g->addWidget(sampleLine(tt(QStringLiteral("现金")) + QStringLiteral("  20")), 3, 0, 1, 4);
    g->addWidget(sampleLine(tt(QStringLiteral("微信")) + QStringLiteral("  8")), 4, 0, 1, 4);
    return grid;
}

QWidget *imageSample()
{
    auto icon = [] {
        ExIconButton::Params p;
        p.icon = look().pictureGlyph;
        p.iconSize = 36;
        p.color = currentTheme().primary;
        p.disabledColor = currentTheme().primary; // a sample: no action of its own
        return new ExIconButton(std::move(p));
    };
    return Row{icon(), Space{12}, icon(), Stretch{}}.emerge();
}

// One choice of the add sheet: its name, what it is for and a small sample.
QWidget *choiceCard(const QString &rowType, const QString &name, const QString &description, QWidget *sample,
                    std::function<void()> onTap)
{
    auto *card = new ClickArea(std::move(onTap));
    // The row type is part of the name, which tells the cards of one sheet apart.
    card->setObjectName(QStringLiteral("addChoice_") + rowType);
    card->setCursor(Qt::PointingHandCursor);
    card->setAutoFillBackground(true);
    QPalette pal = card->palette();
    pal.setColor(QPalette::Window, look().sampleBackground);
    card->setPalette(pal);
    QLabel *title = plainLabel(name, look().sheetTitleSize, currentTheme().primary, QFont::Bold);
    QLabel *text = plainLabel(description, look().sheetTextSize, currentTheme().page.secondaryText);
    text->setWordWrap(true);
    Column{Margins{12, 10, 12, 10}, Spacing{6}, title, text, sample}.attachTo(card);
    return card;
}

} // namespace

// Accepts a map with "billTypeId" or a bare number, so {"billTypeId": 5} and 5 both give 5.
Result<PrintTemplateArgs> PrintTemplateArgs::fromVariant(const QVariant &arguments)
{
    PrintTemplateArgs args;
    bool number = false;
    if (arguments.canConvert<QVariantMap>() && arguments.typeId() == QMetaType::QVariantMap)
        args.billTypeId = arguments.toMap().value(QStringLiteral("billTypeId")).toLongLong(&number);
    else if (arguments.isValid())
        args.billTypeId = arguments.toLongLong(&number);
    // number stays false for an invalid variant, a map without the key and text that is no number.
    // All of them end in an error instead of a page with a default id.
    if (!number)
        return makeError(QStringLiteral("the template screens take a bill type id"));
    return args;
}

PrintEditTemplatePage::PrintEditTemplatePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditTemplatePage"));
    // The page is the context object, so the connection ends with it. A change that arrives before
    // buildBody has no effect, because redraw returns while its boxes are missing.
    connect(&PrintModel::instance(), &PrintModel::changed, this, [this] { scheduleRedraw(); });
}

QString PrintEditTemplatePage::billTypeNames() const
{
    // No ids means every bill type, which is also how save reads it when it skips the question
    // about the current type.
    if (m_billTypeIds.isEmpty())
        return tt(QStringLiteral("全部"));
    QStringList names;
    for (const qint64 id : m_billTypeIds)
        names << typeNameOf(id);
    return names.join(QLatin1Char(','));
}

QString PrintEditTemplatePage::paperText() const
{
    // A template 80 wide gives " 纸张选择:80mm " when the label is left untranslated.
    return QStringLiteral(" ") + tt(QStringLiteral("纸张选择")) + QStringLiteral(":") +
           QString::number(PrintModel::instance().printTemplate().pageWidth) + QStringLiteral("mm ");
}

QCoro::Task<void> PrintEditTemplatePage::loadData()
{
    // The print screens ask for the right before they open the editor; the gallery's blank
    // template does not, so the page asks itself.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        // A right that is not set counts as refused. The flag makes buildBody return an empty
        // widget, stops redraws and saving, and lets onShow leave the page.
        m_denied = true;
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    PrintModel &model = PrintModel::instance();
    model.buildTemplateRowList();
    const PrtTemplateData &tmpl = model.printTemplate();
    m_name = tmpl.name;
    m_billTypeIds.clear();
    // Splitting an empty string yields one empty part, which would add an id and turn "all types"
    // into a single wrong one. "1,3" gives the ids 1 and 3.
    if (!tmpl.billTypeId.isEmpty())
        for (const QString &part : tmpl.billTypeId.split(QLatin1Char(',')))
            m_billTypeIds << strToInt(part);
    co_await loadFieldList();
}

void PrintEditTemplatePage::onShow()
{
    // loadData only sets the flag and tells the user; the way back is taken here, once the page is
    // on show.
    if (m_denied)
        Routes::inst().back();
}

QCoro::Task<void> PrintEditTemplatePage::loadFieldList()
{
    // The page can be closed while the field list is loading, so self is tested before any member
    // is filled.
    const QPointer<PrintEditTemplatePage> self(this);
    QList<PrtFieldData> all = co_await PrintModel::instance().loadPrtFieldList();
    if (!self)
        co_return;
    m_fieldList = all;
    // The same two lists are refilled: an editor opened before the answer holds them.
    m_textGroups->clear();
    m_tableGroups->clear();
    const QList<Json> &calc = PrintModel::instance().calcColumns;
    // Each group is a copy, because calculated columns may be appended before it is moved into a
    // list. m_fieldList keeps the groups as they were loaded.
    for (PrtFieldData group : std::as_const(all)) {
        // A group that does not say whether it is for tables counts as text.
        if (!group.tabField.value_or(false)) {
            m_textGroups->append(std::move(group));
            continue;
        }
        // Calculated columns join the goods groups that are not in the combined style, judged by
        // the first field alone. The emptiness test has to come before first().
        if (!calc.isEmpty() && !group.fieldList.isEmpty() &&
            group.fieldList.first().entity == QStringLiteral("goods") && group.fieldList.first().style != kCombined) {
            for (const Json &column : calc) {
                PrtFieldDataFieldList f;
                f.id = kCalcFieldId;
                f.entity = QStringLiteral("goods");
                f.subEntity = QStringLiteral("item_list");
                f.style = QStringLiteral("二级明细");
                f.tabField = true;
                f.key = QString();
                f.pivotKey = QString();
                // The id is the same for all of these columns, so this key is what identifies one.
                f.exKey = jsonMemberText(column, "field");
                f.title = jsonMemberText(column, "title");
                group.fieldList.append(std::move(f));
            }
        }
        m_tableGroups->append(std::move(group));
    }
    // An editor opened meanwhile draws its catalogue again from the refilled lists.
    emit PrintModel::instance().changed();
}

QWidget *PrintEditTemplatePage::title()
{
    const ThemeData &theme = currentTheme();
    QLabel *label = plainLabel(tt(QStringLiteral("模板编辑")), look().titleSize, theme.page.text, QFont::Bold);
    ExIconButton::Params help;
    help.icon = look().helpGlyph;
    help.iconSize = 20;
    help.color = theme.primary;
    help.tooltip = tt(QStringLiteral("详细说明怎么编辑打印模板，调试出你期望的效果"));
    help.onPressed = [] { MediaPicker::openHttpUrl(kHelpVideo); };
    m_helpButton = new ExIconButton(std::move(help));
    m_helpButton->setObjectName(QStringLiteral("templateHelpButton"));
    return Row{label, Space{4}, m_helpButton}.emerge();
}

QList<QWidget *> PrintEditTemplatePage::buildHeaderActions()
{
    m_saveAction = saveButton();
    m_saveAction->setObjectName(QStringLiteral("templateSaveButton"));
    return {m_saveAction};
}

QWidget *PrintEditTemplatePage::buildBody()
{
    auto *body = new QWidget;
    if (m_denied)
        return body;
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);

    auto *barHolder = new QWidget;
    // This box and m_rowsBox stay for the life of the body, while redraw replaces what is in them.
    // The hint and the two items below are not rebuilt.
    m_paperBarBox = new QVBoxLayout(barHolder);
    m_paperBarBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(barHolder);

    QLabel *hint = plainLabel(tt(QStringLiteral("左侧加号可插入新行，点击行可编辑内容")), look().hintSize,
                              theme.page.secondaryText);
    hint->setObjectName(QStringLiteral("templateHint"));
    column->addWidget(hint, 0, Qt::AlignHCenter);

    // The paper on its surround, scrolled both ways when it does not fit.
    auto *surround = new QWidget;
    surround->setObjectName(QStringLiteral("templatePaperSurround"));
    // As with the row tiles, the palette colour shows only when the widget fills its own
    // background.
    surround->setAutoFillBackground(true);
    QPalette pal = surround->palette();
    pal.setColor(QPalette::Window, look().surround);
    surround->setPalette(pal);
    m_rowsBox = new QVBoxLayout(surround);
    m_rowsBox->setContentsMargins(look().paperPadding, look().paperPadding, look().paperPadding, look().paperPadding);
    m_paperView = new MousePanScrollView(surround);
    m_paperView->setObjectName(QStringLiteral("templatePaperView"));
    m_paperView->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_paperView, 1);

    ClickItem::Params name;
    name.title = tt(QStringLiteral("模板名称"));
    name.hint = tt(QStringLiteral("请输入"));
    name.onTap = [this] { editName(); };
    m_nameItem = new ClickItem(std::move(name));
    m_nameItem->setObjectName(QStringLiteral("templateNameItem"));

    ClickItem::Params types;
    types.title = tt(QStringLiteral("适用单据类型"));
    types.subtitleMaxLines = 2;
    types.onTap = [this] { editBillTypes(); };
    m_billTypeItem = new ClickItem(std::move(types));
    m_billTypeItem->setObjectName(QStringLiteral("templateBillTypeItem"));
    column->addWidget(Column{Margins{12, 0, 12, 0}, m_nameItem, m_billTypeItem}.emerge());

    m_paperBar = nullptr;
    m_rows = nullptr;
    // Both boxes and both items exist by now, so this first call fills the complete page. The two
    // pointers were cleared just before so that it only adds and removes nothing held from an
    // earlier body.
    redraw();
    return body;
}

void PrintEditTemplatePage::scheduleRedraw()
{
    // A denied page has no paper to draw.
    if (!m_denied)
        m_redraw.schedule();
}

// Rebuilds the paper bar and the rows from the model and refreshes the two items from the page's
// own name and types. Edits of the name or types call it directly; model changes and closed
// editors go through scheduleRedraw.
void PrintEditTemplatePage::redraw()
{
    if (!m_paperBarBox || !m_rowsBox)
        return;
    // Taking the old widget out of its parent removes it from the layout at once. deleteLater
    // keeps the object until control returns to the event loop, so a handler of its own that led
    // here can still finish.
    for (QPointer<QWidget> *old : {&m_paperBar, &m_rows})
        if (*old) {
            (*old)->hide();
            (*old)->setParent(nullptr);
            (*old)->deleteLater();
        }
    m_paperBar = buildPaperBar();
    m_paperBarBox->addWidget(m_paperBar, 0, Qt::AlignHCenter);
    m_rows = buildRows();
    m_rowsBox->addWidget(m_rows, 1, Qt::AlignHCenter | Qt::AlignTop);
    if (m_nameItem)
        m_nameItem->setValue(m_name.isEmpty() ? std::nullopt : std::optional<QString>(m_name));
    if (m_billTypeItem)
        m_billTypeItem->setValue(billTypeNames());
}

QWidget *PrintEditTemplatePage::buildPaperBar()
{
    QList<QWidget *> items;
    // The entries keep the order of PAGE_TYPES, because the menu reports an index and choosePaper
    // applies it to the same list.
    const QList<PrintPageType> &papers = PAGE_TYPES();
    for (const PrintPageType &paper : papers) {
        QLabel *entry = plainLabel(paper.title(), 14, Qt::white);
        entry->setObjectName(QStringLiteral("paperEntry"));
        items << entry;
    }
    PopMenuButton::Params p;
    p.items = items;
    p.text = plainLabel(paperText(), 14, currentTheme().page.text);
    p.onSelected = [this](int index) { choosePaper(index); };
    p.shape = CornerRadii(6);
    m_paperButton = new PopMenuButton(std::move(p));
    m_paperButton->setObjectName(QStringLiteral("templatePaperButton"));
    return new PaperBar(m_paperButton, int(PrintModel::instance().previewWidth));
}

QWidget *PrintEditTemplatePage::buildRows()
{
    PrintModel &model = PrintModel::instance();
    // The earlier tiles and buttons are already due for deletion when redraw gets here, so
    // pointers to them must not remain in these lists.
    m_rowTiles.clear();
    m_plusButtons.clear();
    auto *paper = new QWidget;
    paper->setObjectName(QStringLiteral("templatePaper"));
    paper->setAutoFillBackground(true);
    QPalette pal = paper->palette();
    pal.setColor(QPalette::Window, look().paper);
    paper->setPalette(pal);
    // Rounded up so that a fractional width does not cut the rows: 302.4 gives 303.
    paper->setFixedWidth(int(std::ceil(model.previewWidth)));
    auto *column = new QVBoxLayout(paper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Makes one plus button. The order is fixed when the button is drawn and passed on at the tap;
    // the missing index tells goSelectPageType that a row is to be added.
    auto plus = [this](const QString &tooltip, qint64 order) {
        ExIconButton::Params p;
        p.icon = look().addGlyph;
        p.iconSize = look().plusSize;
        p.color = currentTheme().primary;
        p.tooltip = tooltip;
        p.padding = QMargins(2, 0, 2, 0);
        p.onPressed = [this, order] { goSelectPageType(std::nullopt, order); };
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QStringLiteral("templatePlusButton"));
        m_plusButtons << b;
        return b;
    };

    for (qsizetype i = 0; i < model.templateRows.size(); ++i) {
        const PrintRow &row = model.templateRows.at(i);
        const qint64 order = row.row.rowOrder.value_or(0);
        // The plus above a row hands over that row's own order, the place where the new one is
        // wanted. With orders 0, 1 and 2 the buttons carry 0, 1, 2, and the last one below carries
        // 3.
        column->addWidget(plus(tt(QStringLiteral("插入新行")), order), 0, Qt::AlignLeft);
        // The tile remembers an index and not a pointer; goSelectPageType checks it against the
        // list at the time of the tap.
        QWidget *tile = rowTile(row, [this, i, order] { goSelectPageType(i, order); });
        m_rowTiles << tile;
        column->addWidget(tile);
    }
    // An empty template starts at 0. A last row without an order counts as 0, so the next one gets
    // 1.
    const qint64 next = model.templateRows.isEmpty() ? 0 : model.templateRows.last().row.rowOrder.value_or(0) + 1;
    column->addWidget(plus(tt(QStringLiteral("添加新行")), next), 0, Qt::AlignLeft);
    column->addStretch(1);
    m_paper = paper;
    return paper;
}

void PrintEditTemplatePage::choosePaper(int index)
{
    PrintModel &model = PrintModel::instance();
    // An index outside the paper list changes nothing.
    if (index < 0 || index >= PAGE_TYPES().size())
        return;
    // Must come before the relayout, which works with the width of the chosen paper.
    model.setPrintPage(index);
    // The rows on show are the editor's own (with rows added or removed since the template was
    // loaded): they are laid out again at the new width, not rebuilt from the stored ones.
    model.relayoutTemplateRows();
    model.buildPrintRowList(); // not awaited; it tells the listeners when done
    scheduleRedraw();
}

// trcheck: shown
QCoro::Task<void> PrintEditTemplatePage::goSelectPageType(std::optional<qsizetype> index, qint64 rowOrder)
{
    const QPointer<PrintEditTemplatePage> self(this);
    PrintModel &model = PrintModel::instance();
    // With an index an existing row is edited; without one the sheet below asks for the kind of
    // row to add.
    if (index) {
        if (*index < 0 || *index >= model.templateRows.size())
            co_return;
        // Points into the model's own list, so the editor changes the row in place. The pointer
        // holds only while that list is not reallocated. A row without a type gives an empty
        // string, for which openEditor opens nothing.
        PrintRow *row = &model.templateRows[*index];
        co_await openEditor(row->row.rowType.value_or(QString()), row, rowOrder);
        co_return;
    }

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("addRowSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(look().choiceSpacing);
    // Each type string is both the sheet's answer and the value openEditor compares, so a new kind
    // of row needs an entry here and a branch there.
    const struct
    {
        const char *type;
        const char *name;
        const char *description;
        QWidget *(*sample)();
    } choices[] = {{"text", "文字行", "添加小票标题、地址及联系方式等信息，", textSample},
                   {"table", "表格体", "添加货品列表，收款列表，费用列表等", tableSample},
                   {"image", "图片", "添加你的logo，推广二维码，收款码等", imageSample}};
    for (const auto &c : choices) {
        const QString type = QString::fromLatin1(c.type);
        // A choice closes the sheet with its row type.
        auto card = std::make_shared<QPointer<QWidget>>();
        *card = choiceCard(type, tt(QString::fromUtf8(c.name)), tt(QString::fromUtf8(c.description)), c.sample(),
                           [card, type] {
                               // The callback is made before its card exists, so it holds a shared
                               // slot that is filled once choiceCard returns. The slot reads null
                               // after the card is destroyed.
                               if (*card)
                                   popDialog(*card, type);
                           });
        column->addWidget(*card);
    }
    ExButton::Params giveUp;
    giveUp.text = tt(QStringLiteral("放弃"));
    giveUp.style = TST::primary();
    giveUp.borderColor = currentTheme().primary;
    giveUp.height = 36;
    auto *giveUpButton = new ExButton(std::move(giveUp));
    giveUpButton->setObjectName(QStringLiteral("addRowGiveUp"));
    // Set after construction because the callback needs the button itself to find its sheet. It
    // closes without a value, which the validity test below takes as giving up.
    giveUpButton->setOnPressed([giveUpButton] { popDialog(giveUpButton); });
    column->addWidget(giveUpButton);

    BottomScrollSheetArgs args;
    args.title = tt(QStringLiteral("请选择添加的数据类型"));
    const QVariant chosen = co_await showBottomScrollSheet(content, args);
    if (!self || !chosen.isValid())
        co_return;
    // The page does not wait for a new row's editor.
    openEditor(chosen.toString(), nullptr, rowOrder);
}
// trcheck: end

QCoro::Task<void> PrintEditTemplatePage::openEditor(QString rowType, PrintRow *row, qint64 rowOrder)
{
    // rowType is held by value in the coroutine, since a new row's editor is opened without
    // awaiting and the caller's string is gone by then.
    const QPointer<PrintEditTemplatePage> self(this);
    const bool desktop = ENV::desktopMode;
    // Only the desktop gets a fixed width, each editor bringing its own; elsewhere the options
    // keep their defaults.
    auto options = [desktop](int width) {
        ToOptions o;
        if (desktop)
            o.width = width;
        return o;
    };
    // Tables get the table groups, the other kinds the text groups. The lists are shared and not
    // copied, so an editor opened before loadFieldList finishes sees the refilled contents. A null
    // row stands for a new one, wanted at rowOrder.
    PrintRowEditorArgs args{rowType == QLatin1String("table") ? m_tableGroups : m_textGroups, row, rowOrder};
    if (rowType == QLatin1String("text")) {
        // Recorded before the route opens, because the await below lasts until the editor is
        // closed.
        m_lastEditor = OpenedEditor{PrintEditFieldPage::routeName.toString(), args};
        co_await Routes::inst().to<PrintEditFieldPage>(args, options(PrintEditFieldPage::kDesktopWidth));
    } else if (rowType == QLatin1String("table")) {
        m_lastEditor = OpenedEditor{PrintEditTablePage::routeName.toString(), args};
        co_await Routes::inst().to<PrintEditTablePage>(args, options(PrintEditTablePage::kDesktopWidth));
    } else if (rowType == QLatin1String("image")) {
        m_lastEditor = OpenedEditor{PrintEditImagePage::routeName.toString(), args};
        co_await Routes::inst().to<PrintEditImagePage>(args, options(PrintEditImagePage::kDesktopWidth));
    } else {
        // An unknown or empty type opens nothing and needs no redraw.
        co_return;
    }
    // The editor works on the row in place, so the paper is drawn again whichever way it was
    // closed.
    if (self)
        scheduleRedraw();
}

QCoro::Task<void> PrintEditTemplatePage::editName()
{
    const QPointer<PrintEditTemplatePage> self(this);
    InputDialogArgs args;
    args.iniValue = m_name;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入模板名称")), args);
    if (!self || !text)
        co_return;
    // Kept in the page only; the model receives the name when save passes it to saveTemplate. An
    // empty text is accepted, and only a cancelled dialog leaves the name alone.
    m_name = *text;
    redraw();
}

QCoro::Task<void> PrintEditTemplatePage::editBillTypes()
{
    const QPointer<PrintEditTemplatePage> self(this);
    const std::optional<QList<qint64>> chosen = co_await showSelectBillTypeDialog(m_billTypeIds);
    if (!self || !chosen)
        co_return;
    // An empty choice is refused because an empty m_billTypeIds would read as all types. The
    // earlier selection stays in force.
    if (chosen->isEmpty()) {
        TipsDialogArgs tips;
        tips.content = tt(QStringLiteral("至少要选择一个单据类型！"));
        co_await showTipsDialog(tips);
        co_return;
    }
    m_billTypeIds = *chosen;
    redraw();
}

void PrintEditTemplatePage::onSaveInfo()
{
    // Starts the coroutine and returns at once; save itself closes the page when it succeeds.
    save();
}

QCoro::Task<void> PrintEditTemplatePage::save()
{
    // Stops a second press while the question is open or the template is being stored. Every later
    // path on which the page stays must clear m_saving again, or saving would remain blocked.
    if (m_saving || m_denied)
        co_return;
    const QPointer<PrintEditTemplatePage> self(this);
    // Comes before m_saving is set, so leaving here needs no reset.
    if (PrintModel::instance().templateRows.isEmpty()) {
        uiToast(tt(QStringLiteral("打印模板为空，无法保存！")));
        co_return;
    }
    m_saving = true;
    // Asks only when a restricted list leaves out the type the page was opened for, as the
    // template would then not be found under that type. With ids {3, 4} and current type 5 it
    // asks; with an empty list it does not. The second line of the question names the first chosen
    // type, so the list must not be empty there.
    if (!m_billTypeIds.isEmpty() && !m_billTypeIds.contains(m_args.billTypeId)) {
        const QString question =
            ttArgs(QStringLiteral("打印模板没有包含当前单据类型【%s】，确认继续吗？"),
                   {typeNameOf(m_args.billTypeId)}) +
            QLatin1Char('\n') +
            ttArgs(QStringLiteral("如果保存后，请到%s中去查看打印模板"), {typeNameOf(m_billTypeIds.first())});
        ConfirmDialogArgs args;
        args.textAlign = Qt::AlignLeft;
        const bool yes = co_await showConfirmDialog(question, args);
        if (!self)
            co_return;
        if (!yes) {
            m_saving = false;
            co_return;
        }
    }
    uiToast(tt(QStringLiteral("正在保存打印模板...")), 10000);
    const std::optional<qint64> code = co_await PrintModel::instance().saveTemplate(m_name, m_billTypeIds);
    // Comes before the test of self, so that the progress message goes away even if the page was
    // closed during the save.
    uiDismissToasts();
    if (!self)
        co_return;
    m_saving = false;
    // A negative code keeps the page open, so -1 stays here while 0 or 15 closes it.
    if (code && *code < 0)
        co_return; // refused: the page stays with all changes
    // Closes with the code as the result, or with an invalid variant when saveTemplate returned
    // none.
    Routes::inst().back(code ? QVariant::fromValue(*code) : QVariant());
}
