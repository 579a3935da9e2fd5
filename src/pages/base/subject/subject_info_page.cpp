#include "pages/base/subject/subject_info_page.h"

#include "model/bill/bill_subject.h"

#include <QLabel>

struct SubjectInfoPage::Impl
{
    QString parCode;
};

Result<SubjectInfoPage::Args> SubjectInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("parCode")))
        args.parCode = map.value(QStringLiteral("parCode")).toString();
    return args;
}

SubjectInfoPage::SubjectInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    d->parCode = args.parCode;
}

SubjectInfoPage::~SubjectInfoPage() = default;

QCoro::Task<std::shared_ptr<SubjectItem>> SubjectInfoPage::create(QString, std::optional<int>)
{
    co_return std::shared_ptr<SubjectItem>();
}

QWidget *SubjectInfoPage::title()
{
    return new QLabel;
}

QWidget *SubjectInfoPage::buildBody()
{
    return new QWidget;
}

void SubjectInfoPage::onSaveInfo() {}
