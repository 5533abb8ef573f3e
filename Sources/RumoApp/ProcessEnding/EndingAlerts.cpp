/*
 * Turns an alert record into a message box and the click on it back into an index into the
 * record's buttons. Qt places buttons by role and platform style, so the index travels on each
 * button as a property.
 */
#include "RumoApp/ProcessEnding/EndingAlerts.h"

#include <QPushButton>
#include <QTimer>

namespace rumo::app {

std::unique_ptr<QMessageBox> MessageBoxPresenter::build(const EndingAlert& alert) {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(alert.style == EndingAlert::Style::critical ? QMessageBox::Critical : QMessageBox::Warning);
    box->setText(QString::fromStdString(alert.message));
    box->setInformativeText(QString::fromStdString(alert.informative));
    box->setTextFormat(Qt::PlainText); // a process name is never markup
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        bool destructive = static_cast<int>(i) == alert.destructive;
        // The destructive test comes first: for {Cancel, End} with destructive 1, button 0 rejects
        // and button 1 is destructive, while -1 matches no index.
        QMessageBox::ButtonRole role = destructive ? QMessageBox::DestructiveRole
                                       : i == 0    ? QMessageBox::RejectRole
                                                   : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(QString::fromStdString(alert.buttons[i]), role);
        button->setProperty("rumoIndex", static_cast<int>(i));
        if (i == 0) {
            box->setDefaultButton(button);
            box->setEscapeButton(button);
        }
    }
    return box;
}

int MessageBoxPresenter::run(const EndingAlert& alert) {
    auto box = build(alert);
    box->setWindowModality(Qt::ApplicationModal);
    // An accessory app is rarely the active one when its control panel was used: come forward first.
    QTimer::singleShot(0, box.get(), [shown = box.get()] {
        shown->raise();
        shown->activateWindow();
    });
    box->exec();
    auto* clicked = box->clickedButton();
    // A box closed without a clicked button counts as index 0, the same answer Escape gives.
    return clicked ? clicked->property("rumoIndex").toInt() : 0;
}

} // namespace rumo::app
