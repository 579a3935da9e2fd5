#include "print/template/print_select_template_page.h"

#include "model/print_model.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

const QString kGalleryPath = QStringLiteral("other/template/sys/list");
constexpr qreal kTitleSize = 15.6;
constexpr qreal kTextSize = 14.2;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 36;
constexpr int kEntryHeight = 40;
constexpr int kGap = 12;

QLabel *titleLabel(const QString &text)
{
    return plainLabel(text, kTitleSize, currentTheme().page.text, QFont::Bold);
}

ExButton *actionButton(const QString &name, const QString &text, bool primary, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = text;
    p.style = primary ? TST::primary().withColor(Qt::white) : TST::primary();
    if (primary)
        p.color = theme.primary;
    p.borderColor = theme.primary;
    p.width = kButtonWidth;
    p.height = kButtonHeight;
    p.onPressed = std::move(onPressed);
    auto *b = new ExButton(std::move(p));
    b->setObjectName(name);
    return b;
}

// The paper's title of a "page_type"; empty for none.
QString paperOf(std::optional<qint64> pageType)
{
    if (!pageType || *pageType < 0 || *pageType >= PAGE_TYPES().size())
        return QString();
    return std::as_const(PAGE_TYPES())[*pageType].title();
}

// A template id as the server answers it: a number or its text.
std::optional<qint64> idOf(const std::optional<Json> &data)
{
    if (!data)
        return std::nullopt;
    if (data->is_number_integer())
        return data->get<qint64>();
    if (data->is_string()) {
        bool ok = false;
        const qint64 id = QString::fromStdString(data->get<std::string>()).toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

} // namespace

// ---- gallery -----------------------------------------------------------------------------------

PrintSelectTemplatePage::PrintSelectTemplatePage(const Args &args, QWidget *parent)
    : WindowState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintSelectTemplatePage"));
}

void PrintSelectTemplatePage::onWindowClose()
{
    Routes::inst().back();
}

QCoro::Task<void> PrintSelectTemplatePage::initData()
{
    QPointer<PrintSelectTemplatePage> self(this);
    const auto answer =
        co_await apiRequest<TemplateListEntity>(Method::GET, kGalleryPath, Json{{"type_id", m_args.billTypeId}});
    if (!self)
        co_return;
    m_templates = dataList(answer);
    m_loaded = true;
    rebuild();
}

QWidget *PrintSelectTemplatePage::title()
{
    return titleLabel(tt(QStringLiteral("添加选择新的打印模板")));
}

QWidget *PrintSelectTemplatePage::body()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, theme.page.windowTitleHeight + 16, 24, 24);
    column->setSpacing(8);
    m_entries.clear();
    if (m_loaded && m_templates.isEmpty()) {
        QLabel *empty = plainLabel(tt(QStringLiteral("暂无数据")), kTextSize, theme.page.secondaryText);
        empty->setObjectName(QStringLiteral("galleryEmpty"));
        column->addWidget(empty);
    }
    for (const TemplateListData &t : std::as_const(m_templates)) {
        ExButton::Params p;
        p.text = t.name.value_or(QString()) + QLatin1Char('-') + paperOf(t.pageType);
        p.style = TST::primary().withColor(theme.page.text);
        p.borderColor = theme.page.secondaryText;
        p.height = kEntryHeight;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.padding = QMargins(12, 0, 12, 0);
        const qint64 id = t.id;
        p.onPressed = [this, id] { pick(id); };
        auto *entry = new ExButton(std::move(p));
        entry->setObjectName(QStringLiteral("galleryEntry"));
        column->addWidget(entry);
        m_entries << entry;
    }
    column->addStretch(1);
    m_close = actionButton(QStringLiteral("galleryCloseButton"), tt(QStringLiteral("关闭")), false,
                           [] { Routes::inst().back(); });
    column->addWidget(m_close, 0, Qt::AlignRight);
    return box;
}

QCoro::Task<void> PrintSelectTemplatePage::pick(qint64 systemTemplateId)
{
    if (m_adding)
        co_return;
    QPointer<PrintSelectTemplatePage> self(this);
    m_adding = true;
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认添加此打印模板？")));
    if (!self)
        co_return;
    if (!yes) {
        m_adding = false;
        co_return;
    }
    const auto answer = co_await apiRequest<Json>(Method::POST, kGalleryPath, Json::object(),
                                                  Json{{"id", systemTemplateId}, {"type_id", m_args.billTypeId}});
    if (!self)
        co_return;
    m_adding = false;
    const std::optional<qint64> id = idOf(dataValue(answer));
    if (!answer.ok || !id)
        co_return; // the client told of a refusal; nothing was added
    Routes::inst().back(QVariant::fromValue(*id));
}
