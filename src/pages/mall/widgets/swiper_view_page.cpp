/*
 * Edits a picture carousel in memory: style and ratio live in m_swiper, the pictures in
 * m_pictures, and a change to either calls redraw(), which builds the whole body and its preview
 * again. Saving first uploads the new pictures, then sends the carousel with their names, and last
 * deletes the files that the answer has made superfluous. m_busy lets only one save or delete run
 * at a time, and the coroutines check a QPointer after waiting, because the page may be closed by
 * then.
 */
#include "pages/mall/widgets/swiper_view_page.h"

#include "network/api_request.h"
#include "pages/mall/view/mall_swiper_widget.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/divider_line.h"
#include "widgets/check/check_box_list.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/media/select_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

constexpr int kSaveGlyph = 58906;
constexpr int kFullWidthGlyph = 59053;
constexpr int kCardGlyph = 59084;
constexpr int kSlotSize = 70;
const QColor kIdleStyle = QColor::fromRgb(0xCC, 0xCC, 0xCC);
constexpr std::array<double, 4> kRatios{0.33, 0.5, 0.75, 1.0};

bool sameRatio(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// The trailing stretch pushes the widgets to the left; buildStyleRow() relies on it being the last
// item.
QWidget *hbox(std::initializer_list<QWidget *> widgets, QMargins margins, int spacing = 0)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    for (QWidget *child : widgets)
        row->addWidget(child);
    row->addStretch(1);
    return w;
}

} // namespace

const QStringList &SwiperViewPage::ratioTexts()
{
    static const QStringList texts{QStringLiteral("1:3"), QStringLiteral("1:2"), QStringLiteral("3:4"),
                                   QStringLiteral("1:1")};
    return texts;
}

// The index is clamped, so -1 gives 0.33 and 9 gives 1.0 instead of reading outside the table.
double SwiperViewPage::ratioOf(int index)
{
    return kRatios[size_t(std::clamp(index, 0, int(kRatios.size()) - 1))];
}

// Only the first three ratios are compared and the last entry is the fallback: 0.5 gives 1, while
// 0.6, 1.0 and no ratio at all give 3.
int SwiperViewPage::ratioIndex(std::optional<double> ratio)
{
    if (ratio)
        for (int i = 0; i < 3; ++i)
            if (sameRatio(*ratio, kRatios[size_t(i)]))
                return i;
    return 3;
}

// Each image gets a picture slot, even one without a name, but only real names enter
// m_storedNames, since that list is what deleteSwiper() hands to storage for removal.
SwiperViewPage::SwiperViewPage(MallSwiperEntity swiper, std::optional<MallHomeData> row)
    : m_swiper(std::move(swiper)), m_row(std::move(row))
{
    setObjectName(QStringLiteral("SwiperViewPage"));
    for (const MallSwiperImageList &item : std::as_const(m_swiper.imageList)) {
        const QString name = item.imageUrl.value_or(QString());
        m_pictures << ImgData::net(name);
        m_pictures.last().exName = QString();
        if (!name.isEmpty())
            m_storedNames << name;
    }
}

QWidget *SwiperViewPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("轮播图设置")));
    t->setObjectName(QStringLiteral("swiperTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> SwiperViewPage::buildHeaderActions()
{
    ExIconButton::Params p;
    p.icon = kSaveGlyph;
    p.iconSize = 24;
    p.color = currentTheme().components.appBarTitle.color;
    p.onPressed = [this] { onSaveInfo(); };
    auto *save = new ExIconButton(std::move(p));
    save->setObjectName(QStringLiteral("swiperSave"));
    return {save};
}

// m_column has to be set before redraw(), which returns at once without it.
QWidget *SwiperViewPage::buildBody()
{
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("swiperBody"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    redraw();
    return m_content;
}

void SwiperViewPage::redraw()
{
    if (!m_column)
        return;
    // A tap inside the body asked for this; its widget goes once the tap has been handled.
    retireLayoutItems(m_column);
    const PageStyle &st = currentTheme().page;

    auto *caption = plainLabel(tt(QStringLiteral("效果预览")), 11, st.secondaryText);
    m_column->addWidget(hbox({caption}, QMargins(10, 10, 10, 5)));
    auto *preview = new MallSwiperWidget(m_swiper, m_pictures);
    preview->setObjectName(QStringLiteral("swiperPreview"));
    m_column->addWidget(preview);

    m_column->addWidget(buildStyleRow());
    m_column->addWidget(buildRatioRow());

    // The pair of ┋ marks encloses the part that is drawn in the bold style.
    auto *count = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{13.6, QFont::Bold, st.text})},
                                    tt(QStringLiteral("┋包含图片┋（1~6张）")),
                                    SuperRichText::Options{.style = RichTextStyle{11, std::nullopt, st.secondaryText}});
    count->setObjectName(QStringLiteral("swiperPictureCaption"));
    m_column->addWidget(hbox({count}, QMargins(10, 10, 10, 5)));
    buildImageList();

    m_column->addSpacing(10);
    m_column->addWidget(dividerLine());
    if (m_row) {
        ExButton::Params p;
        p.text = tt(QStringLiteral("删除整个轮播图"));
        p.style = TextStyle{13, QFont::Normal, st.text};
        p.borderColor = currentTheme().general.divider;
        p.radius = 9;
        p.height = 40;
        p.onPressed = [this] { deleteSwiper(); };
        auto *remove = new ExButton(std::move(p));
        remove->setObjectName(QStringLiteral("swiperDeleteAll"));
        auto *box = new QWidget;
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(20, 10, 20, 0);
        line->addWidget(remove);
        m_column->addWidget(box);
    }
    m_column->addSpacing(10);
    m_column->addStretch(1);
}

QWidget *SwiperViewPage::buildStyleRow()
{
    const ThemeData &t = currentTheme();
    // An absent style counts as 0, so the full-width button is lit by default. The press handler
    // copies the style value, as it runs long after this function has returned.
    auto styleButton = [this, &t](int glyph, qint64 style, const char *name) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 24;
        p.color = m_swiper.style.value_or(0) == style ? t.primary : kIdleStyle;
        p.onPressed = [this, style] {
            m_swiper.style = style;
            redraw();
        };
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto *caption = plainLabel(tt(QStringLiteral("样式")), 14.2, t.page.text, QFont::Bold);
    auto *full = styleButton(kFullWidthGlyph, 0, "swiperStyleFull");
    auto *card = styleButton(kCardGlyph, 1, "swiperStyleCard");
    auto *row = hbox({caption, full}, QMargins(10, 10, 10, 5), 10);
    // hbox() left the caption at 0, the first button at 1 and the stretch at 2; inserting at 2
    // puts the card button before the stretch, next to the other one.
    static_cast<QHBoxLayout *>(row->layout())->insertWidget(2, card);
    return row;
}

QWidget *SwiperViewPage::buildRatioRow()
{
    const ThemeData &t = currentTheme();
    CheckBoxList::Params p;
    p.items = ratioTexts();
    p.initialIndex = ratioIndex(m_swiper.ratio);
    p.textStyle = TextStyle{13, QFont::Normal, t.page.text};
    p.title = plainLabel(tt(QStringLiteral("高宽比")), 14.2, t.page.text, QFont::Bold);
    p.titleWidth = 60;
    // An empty choice is ignored and the old ratio stays; otherwise entry 2, for example, stores
    // 0.75.
    p.onChanged = [this](const QList<int> &chosen) {
        if (chosen.isEmpty())
            return;
        m_swiper.ratio = ratioOf(chosen.first());
        redraw();
    };
    auto *ratios = new CheckBoxList(std::move(p));
    ratios->setObjectName(QStringLiteral("swiperRatio"));
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(10, 5, 10, 5);
    line->addWidget(ratios);
    return box;
}

// Each slot is given the address of its element in m_pictures, and its delete handler the index.
// Adding or removing a picture makes both stale, so such a change has to end in redraw(), which
// makes new slots.
void SwiperViewPage::buildImageList()
{
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        SelectImage::Params p;
        p.imgData = &m_pictures[i];
        p.width = kSlotSize;
        p.height = kSlotSize;
        p.showDelete = true;
        p.onDelete = [this, i] { removePicture(i); };
        auto *slot = new SelectImage(std::move(p));
        slot->setObjectName(QStringLiteral("swiperPicture"));
        m_column->addWidget(hbox({slot}, QMargins(10, 5, 10, 5)));
    }
    // At the limit of six the empty slot is left out, so the user cannot add more than a save
    // accepts.
    if (m_pictures.size() >= kMaxPictures)
        return;
    m_adding = ImgData{};
    SelectImage::Params p;
    p.imgData = &m_adding;
    p.width = kSlotSize;
    p.height = kSlotSize;
    // The picture is appended before m_adding is emptied, because picked may refer to m_adding
    // itself.
    p.onChanged = [this](const ImgData &picked) {
        m_pictures << picked;
        m_adding = ImgData{};
        redraw();
    };
    auto *add = new SelectImage(std::move(p));
    add->setObjectName(QStringLiteral("swiperAddPicture"));
    m_column->addWidget(hbox({add}, QMargins(10, 5, 10, 5)));
}

void SwiperViewPage::removePicture(qsizetype index)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    // A picture from storage leaves its key in m_deleteList; one picked on this page just drops
    // out of the list.
    const ImgData removed = m_pictures.takeAt(index);
    // Deleted from storage only once a save has succeeded.
    if (removed.source == ImgSource::net && !removed.fileKey.isEmpty())
        m_deleteList << removed.fileKey;
    redraw();
}

void SwiperViewPage::onSaveInfo()
{
    saveSwiperView(); // not awaited: it ends with the server's answer
}

// Nothing waits between the m_busy check and the place where the flag is set, so a second tap
// cannot slip in between them.
QCoro::Task<void> SwiperViewPage::saveSwiperView()
{
    if (m_busy)
        co_return;
    if (m_pictures.isEmpty()) {
        uiToast(tt(QStringLiteral("轮播图为空，不能保存")));
        co_return;
    }
    if (m_pictures.size() > kMaxPictures) {
        uiToast(tt(QStringLiteral("轮播图图片最多不超过6张")));
        co_return;
    }
    // New pictures get their names here and keep none until the save succeeds, so a refused
    // save leaves them to be named afresh by the next one.
    UploadMap uploads;
    // The new list is built in a copy, so m_swiper changes only once the server has accepted the
    // save.
    MallSwiperEntity swiper = m_swiper;
    swiper.imageList.clear();
    // Stored pictures keep their key; the others get a new object name, under which their file or
    // bytes are queued for upload. The names are sent in the order of m_pictures.
    for (const ImgData &img : std::as_const(m_pictures)) {
        QString name = img.fileKey;
        if (img.source != ImgSource::net) {
            name = ImageUtils::newObjectName(QStringLiteral("mall"), img.exName.value_or(QString()));
            if (img.source == ImgSource::file)
                uploads.insert(name, CosContent{img.path.value_or(QString())});
            else
                uploads.insert(name, CosContent{img.bytes.value_or(QByteArray())});
        }
        MallSwiperImageList item;
        item.imageUrl = name;
        swiper.imageList << item;
    }
    // Without a row, or with a row that has no id, the carousel is new and goes out as POST with
    // id 0; a row with id 12 gives PUT with id 12. The row's status is sent back unchanged, with 1
    // when there is none.
    const std::optional<qint64> rowId = m_row ? m_row->id : std::nullopt;
    Json body = Json::object();
    body["id"] = rowId.value_or(0);
    body["status"] = m_row ? m_row->status.value_or(1) : 1;
    body["swiper"] = swiper.toJson();

    m_busy = true;
    QPointer<SwiperViewPage> self(this);
    // The pictures are stored before the carousel names them; removed ones go once it was saved,
    // the fresh ones again when it was refused. Another answer may have stored it or not, so
    // nothing is deleted then.
    const QStringList removed = m_deleteList;
    // The names have to be read before uploads is moved away.
    const QStringList fresh = uploads.names();
    // When the pictures could not be stored, no carousel is sent; the flag is released and the
    // page keeps its state for another try.
    if (!co_await ImageUtils::storePictures(std::move(uploads))) {
        if (self)
            m_busy = false;
        co_return;
    }
    const auto answer = co_await apiRequest<Json>(rowId ? Method::PUT : Method::POST, QStringLiteral("mall/swiper"),
                                                  Json::object(), std::move(body));
    // An answer that is ok but carries, say, code 3 is neither saved nor refused, so
    // settlePictures() is skipped for it.
    const bool saved = answer.ok && answer.code == 0;
    if (saved || !answer.ok)
        co_await ImageUtils::settlePictures(saved, removed, fresh);
    if (!self)
        co_return;
    m_busy = false;
    if (!saved)
        co_return; // the client has shown a failure; another answer leaves the page as it is
    m_swiper = std::move(swiper);
    m_deleteList.clear();
    uiToast(tt(QStringLiteral("保存成功！")));
    // The user may have opened another page during the wait; going back then would close that page
    // instead of this one.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant(true));
}

// m_busy is taken before the question is shown, so neither a second tap nor a save can start while
// the user decides; a refusal releases it again.
QCoro::Task<void> SwiperViewPage::deleteSwiper()
{
    if (m_busy || !m_row)
        co_return;
    m_busy = true;
    QPointer<SwiperViewPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认删除当前轮播图？")));
    if (!self)
        co_return;
    if (!yes) {
        m_busy = false;
        co_return;
    }
    // The carousel is deleted by a status change on its row, not by a DELETE request.
    Json body = Json::object();
    body["id"] = jsonOf(m_row->id);
    body["status"] = 2;
    const auto answer = co_await apiRequest<Json>(Method::PUT, QStringLiteral("mall/widget/status"), Json::object(),
                                                  std::move(body));
    if (!self)
        co_return;
    m_busy = false;
    // Without a good answer the page stays open and no file is removed. After a good one
    // m_storedNames is used, which still includes pictures taken out of the list on this page and
    // lacks those picked here.
    if (!answer.ok)
        co_return;
    // Every picture the server held for the carousel goes with it (the editor saves no picture
    // ids, so they cannot tell which were stored).
    if (!m_storedNames.isEmpty())
        TencentCos::instance().remove(m_storedNames); // not awaited
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant(true));
}
