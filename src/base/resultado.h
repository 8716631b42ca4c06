#pragma once

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>

// What crosses a module boundary: a value, or the text of what went wrong (the provider's
// own text where there is one, else a Portuguese sentence for the user).
//
//     Resultado<int> Conta();            return 3;           return Falha(q.lastError().text());
//     Resultado<> Grava();               return {};          return Falha(QStringLiteral("..."));
//     if (const auto r = Conta(); r) use(*r); else mostra(r.erro());
//
// r.falha() hands a failure on to a result of another kind, and any result converts to
// Resultado<> (dropping the value). Mind Resultado<bool>: "if (r)" asks whether the lookup
// worked, not what it answered; read the answer with *r (or compare: r == true).

struct Falha
{
    explicit Falha(QString texto) : erro(std::move(texto)) {}
    QString erro;
};

template <class T = void> class [[nodiscard]] Resultado;

template <> class [[nodiscard]] Resultado<void>
{
public:
    Resultado() = default;
    Resultado(Falha falha) : m_ok(false), m_erro(std::move(falha.erro)) {}
    template <class U> Resultado(const Resultado<U>& outro) : m_ok(outro.ok()), m_erro(outro.erro()) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString& erro() const { return m_erro; }
    Falha falha() const { return Falha(m_erro); }

private:
    bool m_ok = true;
    QString m_erro;
};

template <class T> class [[nodiscard]] Resultado
{
public:
    // A default result is a success with a default value (so "return {};" reads as "done").
    Resultado() : m_valor(std::in_place) {}
    Resultado(T valor) : m_valor(std::move(valor)) {}
    Resultado(Falha falha) : m_erro(std::move(falha.erro)) {}
    bool ok() const { return m_valor.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& erro() const { return m_erro; }
    Falha falha() const { return Falha(m_erro); }

    // The value; only for a successful result.
    T& valor() & { return *m_valor; }
    const T& valor() const& { return *m_valor; }
    T valor() && { return std::move(*m_valor); }
    T valorOu(T padrao) const { return m_valor ? *m_valor : std::move(padrao); }
    T* operator->() { return &*m_valor; }
    const T* operator->() const { return &*m_valor; }
    T& operator*() & { return *m_valor; }
    const T& operator*() const& { return *m_valor; }

private:
    std::optional<T> m_valor;
    QString m_erro;
};

// A successful result holding that value (tests compare results with plain values).
template <class T, class U> bool operator==(const Resultado<T>& resultado, const U& valor)
{
    return resultado.ok() && resultado.valor() == valor;
}
