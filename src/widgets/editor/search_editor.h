#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class TextEditor;

// The rounded search box with a magnifier. It reports the text once the user pauses: the last
// change of a burst, a pause after it; emptying the box reports at once, a lone blank never.
class SearchEditor : public QWidget
{
    Q_OBJECT

public:
    // The pause after the last change before the text is reported.
    static constexpr int kSearchDelayMs = 300;

    struct Params
    {
        std::function<void(const QString &)> onSearch;
        int width = 0;    // 0: as the layout gives
        int minWidth = 0; // with a width: the box may narrow down to it in a row short of room
        int height = 36;
        std::optional<QString> hint; // none: "输入名称，编号，电话等查找"
        std::optional<QColor> fillColor;
        int maxLength = 20; // a longer input keeps its first characters
    };

    explicit SearchEditor(Params params, QWidget *parent = nullptr);

    QString text() const;
    TextEditor *editor() const { return m_editor; }

    QSize sizeHint() const override;

private:
    void changed(const QString &text);

    Params m_params;
    TextEditor *m_editor = nullptr;
    // Changes whose pause has not ended yet; only the one that brings it back to 0 reports.
    int m_pending = 0;
};
