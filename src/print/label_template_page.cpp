#include "print/label_template_page.h"

#include "util/translate.h"

#include <QLabel>

#include <cmath>

Result<LabelTemplatePage::Args> LabelTemplatePage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<Args>())
        return makeError(QStringLiteral("the label template editor takes its template and goods"));
    Args args = arguments.value<Args>();
    if (!args.tmpl)
        return makeError(QStringLiteral("the label template editor needs a template"));
    return args;
}

LabelTemplatePage::LabelTemplatePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("LabelTemplatePage"));
    if (!m_args.tmpl)
        m_args.tmpl = std::make_shared<LabelTemplateData>();
}

LabelTemplatePage::~LabelTemplatePage() = default;

QWidget *LabelTemplatePage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品标签编辑器")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *LabelTemplatePage::buildBody()
{
    return new QWidget;
}

void LabelTemplatePage::onSaveInfo() {}

void LabelTemplatePage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
}

bool LabelTemplatePage::eventFilter(QObject *watched, QEvent *event)
{
    return InfoPageState::eventFilter(watched, event);
}

void LabelTemplatePage::redraw() {}
