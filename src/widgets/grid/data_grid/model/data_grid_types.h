#pragma once

#include <QObject>

#include <optional>

enum class DataGridMode
{
    Normal,
    Select,
    SelectWithOneTap,
    Popup
};

enum class DataMoveDirection
{
    Left,
    Right,
    Up,
    Down
};

enum class DataGridSelectingMode
{
    Cell,
    Row,
    Horizontal,
    None
};

// Where a cell stands: a display position among the shown columns and an index among the shown rows.
struct DataGridCellPosition
{
    std::optional<int> columnIdx;
    int rowIdx = 0;
    friend bool operator==(const DataGridCellPosition &, const DataGridCellPosition &) = default;
};
size_t qHash(const DataGridCellPosition &p, size_t seed = 0);

// A change notifier without payload (the layout state's resizing notifier).
class DataSignal : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void fire() { emit fired(); }
signals:
    void fired();
};
