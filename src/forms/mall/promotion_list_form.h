#pragma once

#include "forms/list_form_base.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

// What the shop's promotion lists and the share history share: the module's title bar, export
// and print under the list's title, "新增" for the lists that add, a grid of 50 rows a page with
// the row number (and "改" and "删" where rows are edited), and the row actions. Each list is
// described by a Kind; the lists differ only in it.
class PromotionListForm : public ListFormBase
{
    Q_OBJECT
public:
    // What a saved or deleted record does to the list.
    enum class AfterChange
    {
        Reload,   // the list loads again from page 1
        KeepRows, // a deleted row goes and the rows are renumbered; a returned record is written into its row
    };

    struct Kind
    {
        QString prefix;  // of the widget names
        QString gridKey; // the grid's layout is kept under it
        qint64 module = 0;
        QString title; // of the export and the print preview, untranslated
        // The data columns, after the action columns.
        std::function<std::vector<DataColumnPtr>()> columns;
        // One page of records as row maps; an empty list when the request failed.
        std::function<QCoro::Task<QList<Json>>(int page, int pageSize)> load;
        // Deletes the record of the id; true when the server accepted it. None: rows are not
        // deleted, edited or added.
        std::function<QCoro::Task<bool>(std::optional<qint64> id)> remove;
        // Opens the editor for the row, or for a new record without one, and answers its result.
        std::function<QCoro::Task<QVariant>(const DataRow *row)> edit;
        // The row map of the record an editor answered; none when it answered no record. Unset:
        // the editor answers true after a save.
        std::function<std::optional<Json>(const QVariant &answer)> savedRecord;
        AfterChange afterChange = AfterChange::KeepRows;
        // A read-only list's double click.
        std::function<void(const DataRow &row)> open;
    };

    static constexpr int kPageSize = 50;

    ~PromotionListForm() override;

    const Kind &kind() const { return m_kind; }

    // Reloads the grid from page 1.
    void reload();
    // Asks "确认删除%s吗?" with the row's name and deletes its record once confirmed.
    QCoro::Task<void> deleteRow(DataRowPtr row);
    // Opens the editor for the row and takes its result.
    QCoro::Task<void> editRow(DataRowPtr row);
    // Opens the editor for a new record and takes its result.
    QCoro::Task<void> addRecord();

protected:
    explicit PromotionListForm(Kind kind, QWidget *parent = nullptr);

    // Adds the tool bar; a form with a filter puts it between the title and the buttons.
    void buildToolbar(QWidget *filter = nullptr);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    bool isShown(const DataRowPtr &row) const;
    bool savedTrue(const QVariant &answer) const;

    Kind m_kind;
    LifeGuard m_life;
};

// Column builders the lists share. Titles are translated here.
namespace promotion_columns {

DataColumnPtr text(const char *title, const char *field, double width);
DataColumnPtr integer(const char *title, const char *field, double width, bool showZero = false);
// An amount in the firm's total decimals, never negative, zero shown empty.
DataColumnPtr money(const char *title, const char *field, double width);
DataColumnPtr date(const char *title, const char *field, double width);
DataColumnPtr time(const char *title, const char *field, double width);
DataColumnPtr dateTime(const char *title, const char *field, double width);
DataColumnPtr image(const char *title, const char *field, double width);
// "启用" for 1, "停用" for anything else.
DataColumnPtr status(bool printed);
// The goods scope: "全部", "部分参与", "部分不参与".
DataColumnPtr goodsScope();
// The repeat rule: the word translated for display, a blank, the days.
DataColumnPtr repeatRule();

QString statusText(const QVariant &value);
QString goodsScopeText(const QVariant &value);
QString repeatText(const QVariant &type, const QVariant &days);

} // namespace promotion_columns
