/*
 * Edits a combo's fields, picture and member lines in one private state and sends them to the
 * server as a single record. The constructor fills the state from the arguments, the inputs built
 * for the body write straight into it, and the member lines of an existing combo arrive later
 * through loadData. Saving first checks the lines, then stores picture and record, and closes the
 * page with the saved combo. Code that goes on after a wait tests that the page still exists
 * before it touches the state.
 */
#include "pages/base/combo/combo_goods_info_page.h"

#include "entity/base/combo_goods_detail_entity.h"
#include "model/goods_info_model.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "pages/base/combo/combo_goods_detail_widget.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/select_image.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

// 50 lines are accepted, 51 refused. The message in onSaveInfo spells the number out, so the two
// have to change together.
constexpr qsizetype kMaxLines = 50;
constexpr int kBodyWidth = 600;
const QString kFolder = QStringLiteral("goods");

// A member as the user finds it in the list: its goods, then its spec, colour and size.
QString memberName(const ComboGoodsDetailData &line)
{
    QStringList sku{line.specName};
    if (!line.colorName.isEmpty())
        sku << line.colorName;
    if (!line.sizeName.isEmpty())
        sku << line.sizeName;
    // Colour and size are added only when filled, so this drops an empty spec. Goods "Tea" with
    // spec "Box" and size "L" gives "Tea Box/L"; with none of the three it gives just "Tea".
    sku.removeAll(QString());
    return sku.isEmpty() ? line.name : line.name + QLatin1Char(' ') + sku.join(QLatin1Char('/'));
}

QLabel *fieldTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

} // namespace

// The inputs and the member-line widget hold pointers to these fields, so the struct must stay at
// one address while they are in use.
struct ComboGoodsInfoPage::Impl
{
    Args args;
    // Handed to the member-line widget, which changes it in place.
    QList<ComboGoodsDetailData> lines;
    ImgData photo;
    QString code;
    QString name;
    QString comment;
    // 1 is enabled and 0 disabled; a new combo starts enabled.
    qint64 status = 1;
    bool saving = false;
    // Null until buildBody has run.
    QPointer<ComboGoodsDetailWidget> detail;
};

// Accepts no argument, a bare combo record, or a map with the record under "combo". An argument
// that does not convert to a map yields an empty one and so opens a new combo, while a "combo"
// entry of another type is an error.
Result<ComboGoodsInfoPage::Args> ComboGoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (arguments.metaType() == QMetaType::fromType<GoodsComboData>()) {
        args.combo = arguments.value<GoodsComboData>();
        return args;
    }
    const QVariant combo = arguments.toMap().value(QStringLiteral("combo"));
    if (!combo.isValid() || combo.isNull())
        return args;
    if (combo.metaType() != QMetaType::fromType<GoodsComboData>())
        return Error{QStringLiteral("the argument is no combo record")};
    args.combo = combo.value<GoodsComboData>();
    return args;
}

ComboGoodsInfoPage::ComboGoodsInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("ComboGoodsInfoPage"));
    d->args = args;
    // A new combo starts with an empty picked-file slot.
    d->photo.source = ImgSource::file;
    d->photo.path = QString();
    // The record brings the combo's own fields only; its member lines are fetched by loadData.
    if (args.combo) {
        d->code = args.combo->code;
        d->name = args.combo->name;
        d->comment = args.combo->comment;
        d->status = args.combo->status;
        d->photo = ImgData::net(args.combo->photo);
    }
}

ComboGoodsInfoPage::~ComboGoodsInfoPage() = default;

QCoro::Task<std::optional<GoodsComboData>> ComboGoodsInfoPage::edit(std::optional<GoodsComboData> combo,
                                                                    ToOptions options)
{
    co_return routeResult<GoodsComboData>(
        co_await Routes::inst().to<ComboGoodsInfoPage>(Args{std::move(combo)}, std::move(options)));
}

const QList<ComboGoodsDetailData> &ComboGoodsInfoPage::lines() const
{
    return d->lines;
}

const ImgData &ComboGoodsInfoPage::photo() const
{
    return d->photo;
}

bool ComboGoodsInfoPage::saving() const
{
    return d->saving;
}

QWidget *ComboGoodsInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("套件详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// A new combo has nothing to fetch. For an existing one the list is refilled in place, so the
// pointer held by the member-line widget stays valid.
QCoro::Task<void> ComboGoodsInfoPage::loadData()
{
    if (!d->args.combo)
        co_return;
    const QPointer<ComboGoodsInfoPage> self(this);
    QList<ComboGoodsDetailData> lines = co_await GoodsInfoModel::loadComboDetail(d->args.combo->id);
    if (!self)
        co_return;
    d->lines = std::move(lines);
    // If the answer comes before the body is built, there is nothing to redraw: the widget reads
    // the filled list when it is constructed.
    if (d->detail)
        d->detail->redraw();
}

QWidget *ComboGoodsInfoPage::buildBody()
{
    const bool isNew = !d->args.combo;

    // The change handler keeps the value pointer for as long as the input lives, so it must point
    // into the page's state and never to a local of buildBody.
    auto field = [](QWidget *label, QString *value, const QString &hint, int maxLength, bool focus) {
        ItemEditor::Params p;
        p.title = label;
        p.titleWidth = 75;
        p.iniValue = *value;
        if (!hint.isEmpty())
            p.hint = hint;
        p.maxLength = maxLength;
        p.autofocus = focus;
        p.onChanged = [value](const QString &text) { *value = text; };
        return p;
    };
    auto make = [](ItemEditor::Params p, const QString &name) {
        auto *e = new ItemEditor(std::move(p));
        e->setObjectName(name);
        return e;
    };

    SelectImage::Params ip;
    // The picker gets the slot itself, which is also what onSaveInfo reads.
    ip.imgData = &d->photo;
    ip.title = fieldTitle(tt(QStringLiteral("图片")));
    ip.titleWidth = 75;
    ip.width = 70;
    ip.height = 70;
    ip.showDelete = true;
    ip.fileName = d->code + d->name;
    auto *photo = new SelectImage(std::move(ip));
    photo->setObjectName(QStringLiteral("comboPhoto"));

    ItemEditor::Params code = field(fieldTitle(tt(QStringLiteral("编号"))), &d->code, tt(QStringLiteral("填写编号")),
                                    100, isNew);
    code.keyboardType = KeyboardType::text();
    auto *nameTitle =
        Row{Spacing{6}, fieldTitle(tt(QStringLiteral("名称"))), flex(1, plainLabel(QStringLiteral(" *"), 14.2, QColor(Qt::red)))}.emerge();
    ItemEditor::Params name =
        field(nameTitle, &d->name, tt(QStringLiteral("填写套件名称")), 200, false);
    // A long name gets a second line. Before the page is laid out it counts as wide as the
    // floating window it opens in.
    const int bodyWidth = width() > 0 ? width() : kBodyWidth;
    // At a width of 600, a name of 30 characters needs 30 * 13.6 + 100 = 508 and gets one line; 40
    // characters need 644 and get two. This is decided once, when the body is built.
    name.maxLines = d->name.size() * 13.6 + 100 > bodyWidth ? 2 : 1;

    StatusBar::Params sp;
    sp.title = fieldTitle(tt(QStringLiteral("状态")));
    sp.titleWidth = 75;
    sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    // Any status other than 1 shows as disabled. The stored value changes only when the switch is
    // moved, so an untouched one is sent back as it came.
    sp.status = d->status == 1;
    sp.onChanged = [this](bool on) { d->status = on ? 1 : 0; };
    auto *status = new StatusBar(std::move(sp));
    status->setObjectName(QStringLiteral("comboStatus"));

    GreyDivider::Params note;
    note.title = tt(QStringLiteral("套件为多商品的组合，可在下面明细添加多个其他子商品"));
    note.padding = QMargins(15, 8, 15, 8);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GreyDivider(std::move(note)));
    column->addWidget(FieldCard::column({
        photo,
        make(std::move(code), QStringLiteral("comboCode")),
        make(std::move(name), QStringLiteral("comboName")),
        make(field(fieldTitle(tt(QStringLiteral("备注"))), &d->comment, QString(), 500, false),
             QStringLiteral("comboComment")),
        status,
    }));
    column->addSpacing(10);
    auto *detail = new ComboGoodsDetailWidget(&d->lines);
    // Remembered so that loadData can redraw it when the lines arrive after the body was built.
    d->detail = detail;
    column->addWidget(detail);
    column->addSpacing(40);
    column->addStretch(1);
    return body;
}

void ComboGoodsInfoPage::onSaveInfo()
{
    // The page is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, whereas captures would die with this temporary lambda at the end of the statement,
    // while the coroutine may still be waiting.
    [](QPointer<ComboGoodsInfoPage> self) -> QCoro::Task<void> {
        Impl &d = *self->d;
        // One save at a time: a second accepted save of a new combo would store it twice.
        if (d.saving)
            co_return;
        if (d.lines.isEmpty()) {
            uiTips(tt(QStringLiteral("套件明细不能为空")));
            co_return;
        }
        if (d.lines.size() > kMaxLines) {
            uiTips(tt(QStringLiteral("套件最多50条明细")));
            co_return;
        }
        // A member of no quantity would put nothing (or a return) of it on every bill the combo
        // goes into.
        for (const ComboGoodsDetailData &line : d.lines) {
            // Written as a negation so that NaN, which fails every comparison, is refused as well;
            // 0.5 passes.
            if (!(line.qty > 0)) {
                uiTips(ttArgs(QStringLiteral("套件明细【%s】的数量必须大于0"), {memberName(line)}));
                co_return;
            }
        }
        // The picture is named on a copy: a refused save leaves the slot as it was, so that the
        // next save names and uploads it again.
        ImgData photo = d.photo;
        QStringList deleteList;
        UploadMap uploadMap;
        // Must come before the body is put together, because the body sends the file key of this
        // copy.
        ImageUtils::getCosData(deleteList, photo, kFolder, uploadMap);

        Json detail = Json::array();
        for (const ComboGoodsDetailData &line : d.lines)
            detail.push_back(line.toJson());
        // The lines can still be edited while the save runs; names and count of the returned combo
        // are taken from this copy, so they match what was sent.
        const QList<ComboGoodsDetailData> sent = d.lines;
        // A null id marks a new combo.
        Json body{{"id", d.args.combo ? Json(d.args.combo->id.get()) : Json(nullptr)},
                  {"name", jsonOf(d.name)},
                  {"code", jsonOf(d.code)},
                  {"comment", jsonOf(d.comment)},
                  {"status", d.status},
                  {"photo", jsonOf(photo.fileKey)},
                  {"detail", std::move(detail)}};
        // Set after the checks and before the first wait: a refused check leaves no flag behind,
        // and a second press during the wait finds it on.
        d.saving = true;
        // The picture is stored before the combo names it; the replaced one goes after both.
        std::optional<ApiAnswer<GoodsComboEntity>> answer;
        // The lambda and the body and answer it refers to are locals of this coroutine, so they
        // last across the waits.
        auto write = [&body, &answer]() -> QCoro::Task<bool> {
            // The body is moved out here, so write is good for one call only.
            answer = co_await apiRequest<GoodsComboEntity>(Method::POST, QStringLiteral("base/goods/combo/info"),
                                                           Json::object(), std::move(body));
            co_return answer->ok;
        };
        const ImageUtils::PictureSave stored =
            co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploadMap));
        // If the page has gone, the reference d points to freed state; from here on the state is
        // reached through self.
        if (!self)
            co_return;
        self->d->saving = false;
        if (!stored.saved())
            co_return; // the client has shown the refusal or the upload's failure; what was typed stays
        // The named copy becomes the slot only after a successful save.
        self->d->photo = photo;
        std::optional<GoodsComboData> saved;
        const QList<GoodsComboData> records = dataList(*answer);
        if (!records.isEmpty()) {
            // The names are listed per line, not per goods: two lines of "Tea" and one of "Cup"
            // give "Tea,Tea,Cup" and a count of 3.
            saved = records.first();
            QStringList names;
            for (const ComboGoodsDetailData &line : sent)
                names << line.name;
            saved->comboNames = names.join(QLatin1Char(','));
            saved->comboCount = sent.size();
        }
        // Going back closes the top screen, so it is done only if that is still this page. An
        // accepted save whose answer holds no record closes it with an empty value.
        if (Routes::inst().navigatorKey()->top() == self.data())
            Routes::inst().back(saved ? QVariant::fromValue(*saved) : QVariant());
    }(this);
}
