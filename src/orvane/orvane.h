#pragma once

// The exports of liborvane.so, shared by the library and the program that loads it by name.
// Texts cross the boundary as NUL-terminated UTF-8; nothing else (no Qt type, no exception)
// does. Every export builds what it needs and frees it before it returns.

#ifdef __cplusplus
extern "C" {
#endif

#define ORVANE_EXPORTA __attribute__((visibility("default")))

// Fetches the next message and shows it. Returns its web identifier, 0 when none (or on error).
typedef int (*OrvanePegaMensagem)(const char* arquivoParametros);
ORVANE_EXPORTA int PegaMensagem(const char* arquivoParametros);

// Shows the most recent stored news or text. Returns 1 when one was shown.
typedef int (*OrvaneAbreUltimaBaixada)(const char* arquivoParametros);
ORVANE_EXPORTA int AbreUltimaBaixada(const char* arquivoParametros);

// Sends the installation data to the service's connection log.
typedef void (*OrvaneLogaConexao)(const char* arquivoParametros);
ORVANE_EXPORTA void LogaConexao(const char* arquivoParametros);

// Tests the connection; writes the service's answer ("NOT" on failure) into resposta (at most
// tamanho bytes with the terminating NUL) and returns resposta.
typedef const char* (*OrvaneVerificaConexao)(const char* pasta, int homologacao, char* resposta, int tamanho);
ORVANE_EXPORTA const char* VerificaConexao(const char* pasta, int homologacao, char* resposta, int tamanho);

// Statistics exports: an error reaches the caller as the result 0 (1 is success).
typedef int (*OrvaneEstimativasDeAcesso)(const char* arquivoTexto);
ORVANE_EXPORTA int EstimativasDeAcesso(const char* arquivoTexto);
typedef int (*OrvaneEnviaCountEmissaoFiscal)(const char* arquivoValores);
ORVANE_EXPORTA int EnviaCountEmissaoFiscal(const char* arquivoValores);

#ifdef __cplusplus
}
#endif

// The library's file name, beside the program.
#define ORVANE_ARQUIVO "liborvane.so"
