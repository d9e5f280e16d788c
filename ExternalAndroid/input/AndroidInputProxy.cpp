/*
 * Creates the object that polls the back key, keeping it across scene loads before the checker is
 * attached.
 */
#include "ExternalAndroid/input/AndroidInputProxy.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalAndroid/input/AndroidInputChecker.h"

void AndroidInputProxy::InitializePlugin() {
    Engine::SceneObject* object = Engine::SceneObject::Create("AndroidInputChecker");
    Engine::Scenes::KeepAcrossLoads(*object);
    object->AddComponent<AndroidInputChecker>();
}
