#pragma once

#include "entity/report/statement_list_entity.h"
#include "forms/list_form_base.h"
#include "model/statement_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DateScopeCombo;
class ExButton;
class ExCheckBox;
class PrintReportButton;
class QHBoxLayout;
class SearchEditor;
class SuperRichText;

// The statement of one trading partner as a tab of the work area: the debt carried in, the
// period's trade, payments and closing debt over a paged grid of the partner's bills, optionally
// followed by their goods lines. Opened for a statement row that carries at least the partner's
// id, name and kind (type 1 customer, 0 supplier); without an id the tab closes at once. The form
// keeps one statement model, which the preview shares.
class StatementDetailForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementDetailForm";
    static inline const QString kGridKey = QStringLiteral("statement_detail_form");
    static inline const QString kSimpleModeKey = QStringLiteral("statementSimpleMode");
    static constexpr int kPageSize = 40;
    static constexpr int kSearchWidth = 410;
    static constexpr int kSearchHeight = 32;
    static constexpr int kPeriodWidth = 300;
    static constexpr int kPeriodCount = 10;

    struct Args
    {
        StatementListData data;
        bool flag = false;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // Where the grid's pages come from: the model's desktop load unless replaced.
    using Source = std::function<QCoro::Task<QList<StatementDetailDataBillList>>(
        std::optional<bool> ascending, std::optional<QString> sortField, int page, int pageSize, QString search)>;

    explicit StatementDetailForm(const Args &args, QWidget *parent = nullptr);
    ~StatementDetailForm() override;

    const Args &args() const { return m_args; }
    const std::shared_ptr<StatementModel> &model() const { return m_model; }
    void setSource(Source source) { m_source = std::move(source); }

    // Builds the grid once the tab is there; a partner without an id closes the tab instead.
    void tabAdded() override;

    // The columns for a customer (else a supplier), "write_money" shown in simple mode only.
    static std::vector<DataColumnPtr> columns(bool customer, bool simpleMode);
    // A statement record as a grid row: its "qty" becomes the quantity in the firm's quantity
    // decimals followed by the unit, empty for 0 or none.
    static Json gridRow(const StatementDetailDataBillList &record);

    // The header's four figures as shown, captions included.
    QStringList figureTexts() const;
    QString searchHint() const;
    // The print preview's title and its two lines under it.
    QString printTitle() const;
    QStringList printLines() const;

    SearchEditor *searchBox() const { return m_searchBox; }
    DateScopeCombo *periodPicker() const { return m_period; }
    ExCheckBox *simpleBox() const { return m_simpleBox; }
    ExCheckBox *detailBox() const { return m_detailBox; }
    ExCheckBox *specBox() const { return m_specBox; }
    PrintReportButton *printButton() const { return m_print; }

    // What the header's controls do, awaited by nobody but the tests.
    void search(const QString &text);
    QCoro::Task<void> changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void setSimpleMode(bool on);
    void setShowDetails(bool on);
    void setShowSpec(bool on);
    QCoro::Task<void> share();
    QCoro::Task<void> exportExcel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildHeader();
    void buildFigures(QHBoxLayout *row);
    void buildSwitches(QHBoxLayout *row);
    // Writes the figures, the search hint, the variants box and the print lines again.
    void redraw();
    void reload();
    void openRow(const DataRowPtr &row);
    // A click on "查看"; the second click of a double click on the same row opens nothing more.
    void openRowByLink(const DataRowPtr &row);
    void setUpGrid(FormGrid::Params &p) override;
    double footerTotal(const QString &field) const;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);

    Args m_args;
    bool m_customer = false;
    std::shared_ptr<StatementModel> m_model;
    Source m_source;
    QString m_search;
    bool m_closing = false;

    SearchEditor *m_searchBox = nullptr;
    PrintReportButton *m_print = nullptr;
    DateScopeCombo *m_period = nullptr;
    ExCheckBox *m_simpleBox = nullptr;
    ExCheckBox *m_detailBox = nullptr;
    ExCheckBox *m_specBox = nullptr;
    QList<SuperRichText *> m_figures;
    LifeGuard m_life;
    QElapsedTimer m_linkClicked;
    const DataRow *m_linkRow = nullptr;
};
