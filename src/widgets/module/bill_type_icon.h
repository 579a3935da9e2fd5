#pragma once

#include "widgets/module/module_icon.h"
#include "widgets/theme/theme.h"

#include <QWidget>

#include <optional>

class QLabel;

// A bill type shown by the picture of its module, optionally followed by the type's name.
// Nothing without a type, for a type the firm's bill settings lack, or when the module those
// settings name is not in the module list.
class BillTypeIcon : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<qint64> typeId;
        bool showName = false;
        double iconWidth = 19;
        double fontSize = 13;
        std::optional<TextStyle> style; // none: the font size, line height 1.3
    };

    explicit BillTypeIcon(Params params, QWidget *parent = nullptr);

    // The picture the type is shown by; none where the icon shows nothing.
    static std::optional<FoundPicture> pictureOf(qint64 typeId);

    // None when nothing is shown.
    ModulePicture *picture() const { return m_picture; }
    QLabel *nameLabel() const { return m_name; }
    bool isEmpty() const { return !m_picture; }

private:
    ModulePicture *m_picture = nullptr;
    QLabel *m_name = nullptr;
};

// A bill type as a small tag: its name in the bill type's colour, outlined in it.
class BillTypeCard : public QWidget
{
    Q_OBJECT

public:
    explicit BillTypeCard(qint64 typeId, QWidget *parent = nullptr);

    QLabel *nameLabel() const { return m_name; }
    QColor color() const { return m_color; }

private:
    QLabel *m_name = nullptr;
    QColor m_color;
};
