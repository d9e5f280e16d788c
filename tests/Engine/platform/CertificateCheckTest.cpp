/*
 * Sends an HTTPS request to a local server whose certificate was signed with its own key, and
 * expects it to fail before the server's handler runs. The helper writes key and certificate to a
 * temporary folder, the server loads them and listens on a second thread, and the test steps a
 * host until the answer is handed back. The host sits in an inner block, so it is gone before the
 * server is stopped and its thread joined.
 */
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/WebRequests.h"
#include "support/CapturedLog.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <thread>

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool WriteSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    if (key == nullptr || cert == nullptr) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so the dates give no reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which with the signature by its own key makes it
    // self-signed. Signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* certFile = std::fopen(certPath.c_str(), "wb");
    FILE* keyFile = std::fopen(keyPath.c_str(), "wb");
    // The chain stops at the first failure, so nothing is written to a file that did not open. The
    // key is written without a cipher, so loading it needs no passphrase.
    ok = ok && certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
         PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(CertificateCheckTest, AServerWhoseCertificateNoAuthorityVouchesForIsRefused) {
    TestSupport::CapturedLog log;
    TestSupport::TempFolder folder("quabb-tls");
    ASSERT_TRUE(WriteSelfSigned(folder / "cert.pem", folder / "key.pem"));
    httplib::SSLServer server((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    int served = 0;
    server.Get("/text", [&served](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret page", "text/plain");
    });
    // Binding apart from listening makes the port known here, before the thread starts.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    {
        Engine::Host host;
        std::optional<Engine::WebResponse> answer;
        Engine::WebRequests::Send(
            {Engine::WebMethod::Get, "https://127.0.0.1:" + std::to_string(port) + "/text", {}, {}, 5.0},
            [&answer](const Engine::WebResponse& response) { answer = response; });
        EXPECT_TRUE(TestSupport::StepUntil(host, [&answer] { return answer.has_value(); }));
        ASSERT_TRUE(answer);
        // A 404 would still count as completed; false means no HTTP answer came at all, and served
        // at 0 shows that the request did not get as far as the handler.
        EXPECT_FALSE(answer->completed);
        EXPECT_TRUE(answer->body.empty());
        EXPECT_EQ(served, 0);
    }
    server.stop();
    thread.join();
}

} // namespace
