#include "base/gravacao.h"

#include <QFileInfo>

GravacaoArquivo::GravacaoArquivo(const QString& arquivo) : m_arquivo(arquivo), m_arquivoTemporario(arquivo) {}

GravacaoArquivo::~GravacaoArquivo()
{
    cancela();
}

Resultado<> GravacaoArquivo::falhou(const QString& motivo)
{
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("Não foi possível gravar o arquivo '") + m_arquivo + QStringLiteral("': ") +
                 (motivo.isEmpty() ? QStringLiteral("erro desconhecido") : motivo);
    cancela();
    return Falha(m_erro);
}

Resultado<> GravacaoArquivo::abre()
{
    const QFileInfo info(m_arquivo);
    // The "user" flags say what this account may do (all, for root), not the file's mode.
    const QFileDevice::Permissions permissoes =
        info.exists() ? QFile::permissions(m_arquivo) & ~QFileDevice::Permissions::fromInt(0x0F00)
                      : (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!m_arquivoTemporario.open(QIODevice::WriteOnly)) return falhou(m_arquivoTemporario.errorString());
    m_aberto = true;
    if (!m_arquivoTemporario.setPermissions(permissoes)) return falhou(m_arquivoTemporario.errorString());
    return {};
}

Resultado<> GravacaoArquivo::escreve(const QByteArray& dados)
{
    if (!m_erro.isEmpty()) return Falha(m_erro);
    if (!m_aberto) return falhou(QStringLiteral("o arquivo não foi aberto"));
    if (m_arquivoTemporario.write(dados) != dados.size()) return falhou(m_arquivoTemporario.errorString());
    return {};
}

Resultado<> GravacaoArquivo::conclui()
{
    if (!m_erro.isEmpty()) return Falha(m_erro);
    if (!m_aberto) return falhou(QStringLiteral("o arquivo não foi aberto"));
    // The buffered tail is written here; this is where a full disk shows.
    if (!m_arquivoTemporario.flush() || m_arquivoTemporario.error() != QFileDevice::NoError)
        return falhou(m_arquivoTemporario.errorString());
    if (!m_arquivoTemporario.commit()) {
        m_aberto = false;
        return falhou(m_arquivoTemporario.errorString());
    }
    m_aberto = false;
    return {};
}

void GravacaoArquivo::cancela()
{
    if (!m_aberto) return;
    m_aberto = false;
    m_arquivoTemporario.cancelWriting();
    m_arquivoTemporario.commit(); // after cancelWriting() this only drops the temporary file
}

Resultado<> GravaArquivoInteiro(const QString& arquivo, const QByteArray& dados)
{
    GravacaoArquivo g(arquivo);
    if (auto r = g.abre(); !r) return r;
    if (auto r = g.escreve(dados); !r) return r;
    return g.conclui();
}
