#include "print/template/print_edit_template_page.h"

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

Result<PrintTemplateArgs> PrintTemplateArgs::fromVariant(const QVariant &arguments)
{
    PrintTemplateArgs args;
    bool number = false;
    if (arguments.canConvert<QVariantMap>() && arguments.typeId() == QMetaType::QVariantMap)
        args.billTypeId = arguments.toMap().value(QStringLiteral("billTypeId")).toLongLong(&number);
    else if (arguments.isValid())
        args.billTypeId = arguments.toLongLong(&number);
    if (!number)
        return makeError(QStringLiteral("the template screens take a bill type id"));
    return args;
}

// ---- editor ------------------------------------------------------------------------------------

PrintEditTemplatePage::PrintEditTemplatePage(const Args &args, QWidget *parent) : WindowState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditTemplatePage"));
}

void PrintEditTemplatePage::onWindowClose()
{
    Routes::inst().back();
}

QWidget *PrintEditTemplatePage::title()
{
    return titleLabel(tt(QStringLiteral("编辑打印模板")));
}

QWidget *PrintEditTemplatePage::body()
{
    const ThemeData &theme = currentTheme();
    TextEditor::Params p;
    p.initialText = PrintModel::instance().printTemplate().name;
    p.width = 360;
    p.height = kButtonHeight;
    p.borderColor = theme.page.secondaryText;
    m_name = new TextEditor(std::move(p));
    m_name->setObjectName(QStringLiteral("templateNameEditor"));
    QLabel *note = plainLabel(PendingScreen::pendingText(), kTextSize, theme.page.secondaryText);
    note->setObjectName(QStringLiteral("templateEditorNote"));
    m_save = actionButton(QStringLiteral("templateSaveButton"), tt(QStringLiteral("保存")), true, [this] { save(); });
    m_close = actionButton(QStringLiteral("templateCloseButton"), tt(QStringLiteral("关闭")), false,
                           [] { Routes::inst().back(); });
    QLabel *nameTitle = plainLabel(tt(QStringLiteral("模板名称")), kTextSize, theme.page.text);
    return Column{Margins{24, theme.page.windowTitleHeight + 24, 24, 24},
                  Spacing{kGap},
                  Row{align(Qt::AlignVCenter, nameTitle), Space{kGap}, m_name, Stretch{}},
                  note,
                  Row{m_save, Space{kGap}, m_close, Stretch{}},
                  Stretch{}}
        .emerge();
}

QCoro::Task<void> PrintEditTemplatePage::save()
{
    if (m_saving)
        co_return;
    QPointer<PrintEditTemplatePage> self(this);
    m_saving = true;
    PrtTemplateData tmpl = PrintModel::instance().printTemplate();
    if (!tmpl.id) {
        m_saving = false;
        uiToast(tt(QStringLiteral("没有选择打印模板！")));
        co_return;
    }
    tmpl.name = m_name->text().trimmed();
    const bool saved = co_await PrintModel::instance().updateTemplate(tmpl);
    if (!self)
        co_return;
    m_saving = false;
    if (!saved)
        co_return; // the client told why; the editor stays open
    PrintModel::instance().printTemplate().name = tmpl.name;
    Routes::inst().back(0);
}
