#pragma once

#include "model/print_label_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/window_state.h"

#include <QList>
#include <QVariant>

// The label printing window, opened filling the main window with the labels to print. Until the
// templates and the printer arrive it lists the labels it was given (goods, package and count)
// and prints nothing.
class PrintLabelForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintLabelForm";
    struct Args
    {
        QList<LabelGoods> labels;
        // Reads "labels" (a QList<LabelGoods>; none: no labels).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit PrintLabelForm(QList<LabelGoods> labels, QWidget *parent = nullptr);
    explicit PrintLabelForm(const Args &args) : PrintLabelForm(args.labels) {}

    const QList<LabelGoods> &labels() const { return m_labels; }
    // The labels as a table of goods, package and count (the phone page shows the same).
    static QWidget *labelTable(const QList<LabelGoods> &labels);

    void onWindowClose() override;

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    QList<LabelGoods> m_labels;
};
