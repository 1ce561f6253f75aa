// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in a
// terminal) into a call of on_request from the event loop, where the windows
// can end the program as their close box does, instead of the signal cutting
// it short. Restores the default handling when it goes.
class Termination_request : public QObject {
    Q_OBJECT

public:
    explicit Termination_request(std::function<void()> on_request);
    ~Termination_request() override;
    Termination_request(const Termination_request&) = delete;
    Termination_request& operator=(const Termination_request&) = delete;

private:
    void Take_request();

    std::function<void()> on_request_;
    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
