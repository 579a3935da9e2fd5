#include "forms/bill/info/expense_info_form.h"

#include "model/bill/bill_subject.h"

struct ExpensesInfoForm::Impl
{
    Params params;
};

ExpensesInfoForm::ExpensesInfoForm(Params params, QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    d->params = std::move(params);
}

ExpensesInfoForm::~ExpensesInfoForm() = default;

QCoro::Task<bool> ExpensesInfoForm::open(Params, int)
{
    co_return false;
}
