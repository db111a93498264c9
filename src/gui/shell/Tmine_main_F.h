#pragma once

#include <QMainWindow>

namespace kq {

// The program's main window. For now it only shows the business of the run; the project
// list, entry list and hosted forms follow.
class Tmine_main_F : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmine_main_F(QWidget* parent = nullptr);

    void LoadBusiness(const QString& busiNo);
    void ShowBusinessCaption();
};

} // namespace kq
