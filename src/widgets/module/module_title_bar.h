#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ModIcon;
class ModuleVideoIcon;
class QLabel;

// The title bar at the top of a desktop module form: the module's picture, its title (a tap on
// it goes to onTap, marked by an edit glyph), the module's help-video button and, for a module
// with a description, that description under them.
class ModuleTitleBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTapGlyph = 58945;

    struct Params
    {
        qint64 id = 0;
        std::optional<QString> title; // none: the module's name
        std::optional<qint64> exId;   // tells apart the module's help videos
        std::function<void()> onTap;
    };

    explicit ModuleTitleBar(Params params, QWidget *parent = nullptr);

    ModIcon *icon() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    // The tappable title row; its glyph is there only with onTap.
    QWidget *titleRow() const { return m_titleRow; }
    QWidget *tapGlyph() const { return m_glyph; }
    ModuleVideoIcon *videoIcon() const { return m_video; }
    // None for a module without a description.
    QLabel *tipsLabel() const { return m_tips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onTap;
    ModIcon *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_titleRow = nullptr;
    QWidget *m_glyph = nullptr;
    ModuleVideoIcon *m_video = nullptr;
    QLabel *m_tips = nullptr;
};
