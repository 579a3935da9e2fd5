#pragma once

#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class BM;
class BillSubject;
class ExIconButton;
class SubjectItem;

#include <QPointer>

// The fee and income lines of a bill. The page edits copies of the lines; only the confirm
// button writes them into the bill and closes with true. Back closes with nothing and leaves
// the bill as it was.
class QVariantAnimation;

class ExpensesInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpensesInfoPage";
    struct Args
    {
        BM *bm = nullptr;
        // A goods bill chooses who bears each fee (the expense-type menu shows).
        bool goodsBill = false;
        // The page works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ExpensesInfoPage(const Args &args);
    ~ExpensesInfoPage() override;

    const Args &args() const;

    // The page's copies: fees ("6403"), incomes ("6003") and the fee payment accounts.
    BillSubject &expenseLines() const;
    BillSubject &incomeLines() const;
    BillSubject &payLines() const;
    bool isExpense() const;
    // Both subject lists have arrived.
    bool loaded() const;
    // The selected card, none while no card is selected.
    BillSubject *selectedSubject() const;
    std::optional<qsizetype> selectedIndex() const;
    int sortIndex() const;
    bool sortAsc() const;
    // Part of the fee lines the firm pays itself, on a sales or purchase bill.
    bool hasMyPay() const;

    // Sorts one section's lines by the chosen field and direction.
    void sortItemList(BillSubject &subject) const;
    // Picks sort row `index` for the section: the same row flips the direction, another starts
    // descending; stored under "subjectSort" and the section is sorted again.
    void setSortType(int index, bool expenseSection);
    // The confirm step (the app bar's check button).
    QCoro::Task<void> confirm();
    // The eased scroll to the page's end after a refused confirm; none before the first.
    const QVariantAnimation *endScroll() const;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    void redraw();
    void scrollToEnd();
    QWidget *buildHeader(bool expenseSection);
    QWidget *buildGrid(BillSubject &subject);
    QCoro::Task<void> chooseSort(bool expenseSection, QPointer<ExIconButton> button);
    void select(BillSubject &subject, qsizetype index, bool focus);
    void restyleCards();
    void redrawPayments();
    QCoro::Task<void> editPayment(std::shared_ptr<SubjectItem> account);
    void tickPayment(const std::shared_ptr<SubjectItem> &account);
    QCoro::Task<void> addSubject(bool expenseSection);

    struct Impl;
    std::unique_ptr<Impl> d;
};
