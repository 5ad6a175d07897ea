// The testers' feedback form: Submit posts the typed text with where the
// tester is (the scene and the camera shot level analytics is timing), the
// platform and the build's version, as web-form fields, on the web client's
// worker. The endpoint and its request headers are the deployment's secrets:
// they are read from feedback.json in the data folder and never logged. When
// an upload succeeds the form raises onSent in the next frame; a failed one
// is logged as a warning and changes nothing.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Text.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/IntValue.h"
#include "game/framework/Singleton.h"

namespace game {

class FeedbackForm : public Singleton<FeedbackForm> {
    ENGINE_OBJECT(FeedbackForm, Singleton<FeedbackForm>)
public:
    static constexpr const char* kConfigFile = "feedback.json";
    static constexpr const char* kResponseFile = "feedback-response.html";
    static constexpr const char* kMethod = "POST";
    static constexpr const char* kContextSeparator = " / ";

    Ref<Text> messageText;
    std::string defaultContext;
    Event<> onSent;
    // 1 once an upload has been sent.
    IntValue state{0};
    // Carry the inspector's buttons; they hold nothing. The second "Submit"
    // is an older form's and names a method this form does not have.
    InspectorButtonSlot submitButton;
    InspectorButtonSlot googleFormButton;
    InspectorButtonSlot openResponseButton;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Submit();
    // The context sent with the message.
    std::string Context() const;
    void SetState(int value);

    static void InitResponsePath();
    static const std::string& responsePath();
    // The world's one client, made on first use with the configured headers.
    static engine::WebClient& GetClient();
    static void OnUploadCompleted(const engine::WebUploadResult& result);
    static bool responseReceived();
    // Opens the response file in the system's viewer.
    void OpenResponse();
};

}  // namespace game
