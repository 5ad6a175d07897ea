/*
 * Sends a player's message with its context, platform and version to an endpoint read from a JSON
 * file, and raises onSent once the upload has succeeded. Submit starts the upload through a client
 * shared by all forms of the world. The completion handler only sets a shared flag, and the form's
 * Update turns that flag into the state change and the event. While the form is enabled, the
 * cursor code is told that a menu is open.
 */
#include "game/app/FeedbackForm.h"

#include <memory>
#include <optional>
#include <random>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/scene/Json.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/screens/AutoHideCursor.h"
#include "game/framework/GameController.h"
#include "game/world/BuildInfo.h"

namespace game {

namespace {

// Where uploads go and the headers sent with them, as read from the configuration file.
struct Endpoint {
    std::string address;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The client outlives the forms: a completion that arrives after its form
// is gone is taken by the next form's first update.
struct FeedbackUploads {
    std::unique_ptr<engine::WebClient> client;
    std::optional<Endpoint> endpoint;
    std::string responsePath;
    // Set by a successful completion and cleared by the Update that handles it.
    bool responseReceived = false;
};

FeedbackUploads& Uploads() { return engine::World::current().Module<FeedbackUploads>(); }

std::string ConfigPath() {
    return (std::filesystem::path(Application::persistentDataPath()) / FeedbackForm::kConfigFile).string();
}

// The configured endpoint, read once a world; none, with a warning naming
// the file (not its secrets), when it is missing or broken.
const std::optional<Endpoint>& ConfiguredEndpoint() {
    FeedbackUploads& uploads = Uploads();
    // Only a successful read is kept. After a failure the next call reads the file again and
    // repeats the warning, so a file added later is picked up without a restart.
    if (uploads.endpoint) return uploads.endpoint;
    const std::string path = ConfigPath();
    if (!std::filesystem::exists(path)) {
        Debug::LogWarning("feedback is not sent: " + path + " does not configure an endpoint");
        return uploads.endpoint;
    }
    std::string error;
    const std::optional<Value> config = ReadJsonObjectFile(path, error);
    // An unreadable file leaves address null, so one test below covers a failed read, a missing
    // entry, a wrong type and an empty string.
    const Value* address = config ? config->Find("endpoint") : nullptr;
    if (!address || address->kind() != Value::Kind::String || address->asString().empty()) {
        Debug::LogWarning("feedback is not sent: " + path + (config ? " names no \"endpoint\"" : ": " + error));
        return uploads.endpoint;
    }
    Endpoint endpoint{address->asString(), {}};
    // Headers are optional, and entries whose value is not a string are skipped.
    if (const Value* headers = config->Find("headers"); headers && headers->kind() == Value::Kind::Members)
        for (const auto& [name, value] : headers->asMembers())
            if (value.kind() == Value::Kind::String) endpoint.headers.emplace_back(name, value.asString());
    uploads.endpoint = std::move(endpoint);
    return uploads.endpoint;
}

// Builds a random version 4 GUID by filling in a template; the dashes and the fixed 4 stay as they
// are.
std::string NewGuid() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string guid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : guid) {
        if (c != 'x' && c != 'y') continue;
        // An x takes any hex digit, while y must be 8, 9, a or b, the variant digit of the format.
        // A draw of 13 gives 8 + 13 % 4 = 9.
        const int d = c == 'x' ? digit(device) : 8 + digit(device) % 4;
        c = "0123456789abcdef"[d];
    }
    return guid;
}

}  // namespace

void FeedbackForm::OnEnable() {
    // The overrides call the base class themselves, because a virtual override replaces the base
    // version.
    Singleton::OnEnable();
    InitResponsePath();
    AutoHideCursor::SetMenuOpen(true);
}

void FeedbackForm::OnDisable() {
    Singleton::OnDisable();
    AutoHideCursor::SetMenuOpen(false);
}

void FeedbackForm::InitResponsePath() {
    Uploads().responsePath = (std::filesystem::path(Application::temporaryCachePath()) / kResponseFile).string();
}

const std::string& FeedbackForm::responsePath() { return Uploads().responsePath; }

bool FeedbackForm::responseReceived() { return Uploads().responseReceived; }

engine::WebClient& FeedbackForm::GetClient() {
    FeedbackUploads& uploads = Uploads();
    if (!uploads.client) {
        uploads.client = std::make_unique<engine::WebClient>();
        // The handler is tied to no particular form, so it can still run after the form that
        // submitted is gone.
        uploads.client->set_uploadValuesCompleted(&FeedbackForm::OnUploadCompleted);
        // Headers are added only when the client is created. Submit checks the endpoint before it
        // asks for the client, so a client created there gets them.
        if (const std::optional<Endpoint>& endpoint = ConfiguredEndpoint())
            for (const auto& [name, value] : endpoint->headers) uploads.client->AddHeader(name, value);
    }
    return *uploads.client;
}

void FeedbackForm::OnUploadCompleted(const engine::WebUploadResult& result) {
    // A failure is logged and leaves the flag alone, so onSent is not raised.
    if (!result.ok) {
        Debug::LogWarning("the feedback could not be sent: " + result.error);
        return;
    }
    Uploads().responseReceived = true;
}

void FeedbackForm::Update() {
    FeedbackUploads& uploads = Uploads();
    if (!uploads.responseReceived) return;
    // Cleared before the listeners run, so one completion is reported once. Several completions
    // between two updates share a single report.
    uploads.responseReceived = false;
    SetState(1);
}

void FeedbackForm::SetState(int value) {
    // The state is stored before the event, so listeners can read it; a value of 0 is stored
    // silently.
    state.value = value;
    if (value != 0) onSent.Invoke();
}

std::string FeedbackForm::Context() const {
    const LevelAnalytics* analytics = LevelAnalytics::Instance();
    // Outside a running level, with no game controller or analytics, the authored default stands
    // in.
    if (!GameController::Instance() || !analytics) return defaultContext;
    std::string context = LoadingScreen::ActiveSceneName();
    const auto* shot = dynamic_cast<const Component*>(analytics->CurrentObject());
    // The object name is added only when the current object is a component; otherwise the scene
    // name stands alone.
    if (shot) context += kContextSeparator + shot->gameObject()->name();
    return context;
}

void FeedbackForm::Submit() {
    const std::string message = messageText ? messageText->text : std::string();
    // An empty message is dropped before the configuration is read, so it causes no warning.
    if (message.empty()) return;
    const std::optional<Endpoint>& endpoint = ConfiguredEndpoint();
    if (!endpoint) return;
    const engine::WebClient::Fields fields{{"context", Context()},
                                           {"message", message},
                                           {"platform", BuildInfo::GetPlatformName()},
                                           {"version", BuildInfo::GetVersionText()}};
    // Each submission passes a fresh id.
    GetClient().UploadValuesAsync(endpoint->address, kMethod, fields, NewGuid());
}

void FeedbackForm::OpenResponse() {
    // Works on a copy, so the shared path keeps its spaces. For example, "my file" becomes
    // "my%20file"; the replacement contains no space, so the loop ends.
    std::string path = responsePath();
    for (size_t at; (at = path.find(' ')) != std::string::npos;) path.replace(at, 1, "%20");
    Application::OpenURL("file://" + path);
}

ENGINE_REGISTER(FeedbackForm) {
    type.Field("messageText", &FeedbackForm::messageText)
        .Field("defaultContext", &FeedbackForm::defaultContext)
        .Field("onSent", &FeedbackForm::onSent)
        .Field("state", &FeedbackForm::state)
        .Field("submitButton", &FeedbackForm::submitButton)
        .Button("Submit")
        .Field("googleFormButton", &FeedbackForm::googleFormButton)
        .Button("SubmitGoogleForm", "Submit")
        .Field("openResponseButton", &FeedbackForm::openResponseButton)
        .Button("OpenResponse", "Open Response File")
        .Method("Submit", &FeedbackForm::Submit)
        .Method("OpenResponse", &FeedbackForm::OpenResponse);
}

}  // namespace game
