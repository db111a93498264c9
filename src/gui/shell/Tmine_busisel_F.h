#pragma once

#include <QDialog>

class QPushButton;

namespace kq {

// The business selection dialog ("探矿权业务选择"), shown once at the start of an editing run.
// Every button sets the business (and for a change its sub-kind) in the run state and closes
// the dialog with the OK result; the close box gives the Cancel result.
class Tmine_busisel_F : public QDialog
{
    Q_OBJECT
public:
    explicit Tmine_busisel_F(QWidget* parent = nullptr);

    // The button that chooses `busiNo` with sub-kind `remark` (empty for none).
    QPushButton* button(const QString& busiNo, const QString& remark = {}) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* addButton(
        const QString& caption, const QString& busiNo, const QString& remark, const QRect& geometry);

    QPushButton* m_change = nullptr;
    QPushButton* m_general = nullptr;
    QPushButton* m_transferChange = nullptr;
};

} // namespace kq
