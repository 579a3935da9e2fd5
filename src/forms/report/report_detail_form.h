#pragma once

#include "forms/list_form_base.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QHBoxLayout;
class SuperRichText;

// What the report detail forms share: a header of the record's picture and name beside its
// figures (each a bold value over its label), over a paged grid of the bills behind the record
// with the sum footer, whose rows open their bill with the loaded rows to step through. A form
// keeps its own figures, summary and request; widgets are named from the form's prefix.
class ReportDetailForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr int kImageSize = 50;

    // The header's figures, each "value\nlabel" as shown, in their order.
    QStringList figureTexts() const;

    // The columns of a bill history: 业务日期, 类型, 往来单位, 数量, then 副单位 (under dualTitle,
    // hidden and unprinted without dual units; none without dualTitle), 金额 (masked without the cost
    // right when it is a cost) and 利润 (always a cost). The pages come in the server's order, so a
    // title click sorts the loaded rows.
    struct HistoryColumns
    {
        double typeWidth = 100;
        QString dualTitle;
        bool totalIsCost = false;
        bool profit = false;
    };
    static std::vector<DataColumnPtr> historyColumns(const HistoryColumns &options);

protected:
    struct Detail
    {
        double labelSize = 13; // the figures' label
        double valueSize = 15; // the figures' bold value
        // The footer shows summaryTotal of each column, redrawn with the figures; otherwise the
        // footer adds up the loaded rows.
        bool summaryFooter = false;
    };

    // Who the detail is about: a picture, then a column of an optional grey line over the bold name.
    struct Identity
    {
        QString picture;  // the picture's address, without the crop suffix
        QString line;     // none when empty
        QString lineName; // "<prefix><lineName>" names the line
        QString name;
        double nameSize = 15;
        int stretch = 0; // the column's share of the header's free width
    };

    ReportDetailForm(Setup setup, Detail detail, QWidget *parent = nullptr);

    // Puts the header ("<prefix>Header") in the form with the picture ("<prefix>Image") and the
    // identity column ("<prefix>Name" under the line); the form adds the rest to the row returned.
    QHBoxLayout *addHeader(const Identity &who);
    // A figure ("<prefix>Figure_<key>") showing figureValue(key) over label, a child of parent;
    // the form sizes and places it.
    SuperRichText *addFigure(const QString &key, const QString &label, QWidget *parent);
    // Writes every figure again, and (with the summary footer) makes the footer read its totals again.
    void redraw();

    // A figure's value as the header writes it.
    virtual QString figureValue(const QString &key) const = 0;
    // A column's footer total, with the summary footer.
    virtual double summaryTotal(const QString &field) const;
    // One page of the history, as the grid asks for it while the form lives.
    virtual QCoro::Task<FormGridPage> loadPage(int page, int pageSize) = 0;

private:
    struct Figure
    {
        QString key;
        QString label;
        SuperRichText *text = nullptr;
    };

    void setUpGrid(FormGrid::Params &p) override;
    QString figureText(const Figure &f) const;

    Detail m_detail;
    QList<Figure> m_figures;
};
