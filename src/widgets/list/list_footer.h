#pragma once

#include "widgets/theme/theme.h"

#include <QTimer>
#include <QWidget>

class QLabel;

struct ListFooterOptions
{
    // Every page has been loaded.
    bool isAll = false;
    // A page is being fetched.
    bool isLoading = false;
    // Show the end line when nothing is loading.
    bool showEnd = true;
    // Rows loaded, shown in the end line.
    int count = 0;
    // Replaces the default end line; owned.
    QWidget *endWidget = nullptr;
    TextStyle style{13, QFont::Normal, QColor::fromRgba(0xFFA5A5A5)};
    // The spinner and the gap before it.
    int spinnerSize = 20;
    int height = 120;
};

// The line after the last row of a paged list: "加载中..." with a spinner while a page loads and
// more may come; otherwise, when the end is shown, the total ("全部共%s条数据") or the owner's
// own end line; otherwise nothing (no height).
class ListFooter : public QWidget
{
    Q_OBJECT
public:
    explicit ListFooter(ListFooterOptions options = {}, QWidget *parent = nullptr);

    // The list's state after a load started or ended.
    void setState(bool isAll, bool isLoading, int count);
    void setShowEnd(bool on);

    // What it shows now, for the owners' checks: the text (empty when none), and the spinner.
    QString shownText() const;
    bool showsSpinner() const;

private:
    void redraw();

    ListFooterOptions m_options;
    QWidget *m_loadingRow = nullptr;
    QLabel *m_loadingText = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_endText = nullptr;
};
