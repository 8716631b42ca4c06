#pragma once

#include <csignal>
#include <sys/resource.h>

// A full disk without root: while the object lives, no file of this process may grow beyond
// `bytes` (RLIMIT_FSIZE). Writes past it fail in the kernel with EFBIG, like ENOSPC on a full
// filesystem, and go through the same write/flush paths. The signal the kernel also sends is
// ignored so the test keeps running.
class DiscoCheio
{
public:
    explicit DiscoCheio(rlim_t bytes)
    {
        m_sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_anterior) == 0;
        rlimit novo = m_anterior;
        novo.rlim_cur = bytes;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &novo) == 0;
    }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_sinalAnterior);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool ativo() const { return m_ok; }

private:
    rlimit m_anterior{};
    void (*m_sinalAnterior)(int) = SIG_DFL;
    bool m_ok = false;
};
