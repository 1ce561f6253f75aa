// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Termination_request.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The same three signals are caught here and given back their default in the destructor.
constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the signal handler, which may do nothing but write to it.
int request_socket = -1;

// Only the write is done here; errno is saved and restored so the interrupted code sees its own.
extern "C" void On_termination_signal(int)
{
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(request_socket, &byte, 1);
    errno = saved_errno;
}

}  // namespace

Termination_request::Termination_request(std::function<void()> on_request) : on_request_(std::move(on_request))
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // effect.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets_) != 0)
        return;
    request_socket = sockets_[0];
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Termination_request::Take_request);
    struct sigaction action = {};
    action.sa_handler = On_termination_signal;
    // Interrupted system calls restart instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : termination_signals)
        sigaction(signal_number, &action, nullptr);
}

Termination_request::~Termination_request()
{
    // Defaults come back before the sockets close, so no handler can write to a closed socket.
    for (const int signal_number : termination_signals)
        std::signal(signal_number, SIG_DFL);
    request_socket = -1;
    for (const int socket : sockets_)
        if (socket >= 0)
            close(socket);
}

void Termination_request::Take_request()
{
    char bytes[16];
    // The non-blocking read drains every pending byte, so several signals make one call.
    while (read(sockets_[1], bytes, sizeof bytes) > 0) {
    }
    on_request_();
}
