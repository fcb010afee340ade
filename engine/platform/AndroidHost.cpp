/*
 * Carries calls between the game and one Java class over JNI. Outgoing calls pass through invoke,
 * which boxes the arguments into an Object array and calls a single static Java method; the typed
 * variants check the class of the answer before unboxing it. Incoming messages arrive through the
 * exported sendToGame function, wait in a queue guarded by a mutex, and reach the game when
 * deliver is called, on the thread that calls it. JNI_OnLoad has to fill the class and method
 * handles first, since invoke answers null without them.
 */
#include "engine/platform/AndroidHost.h"

#include <jni.h>

#include <SDL_system.h>

#include "engine/core/Log.h"

namespace sl {
namespace {

// The bridge class, found once when the library loads: FindClass on the game's thread (a native thread)
// would look in the system class loader and not find the app's classes.
jclass gBridge = nullptr;
// A method ID is not a reference and needs no release; it stays valid while its class is loaded,
// which the global reference in gBridge ensures.
jmethodID gCall = nullptr;
constexpr const char* kBridgeClass = "com/stuntlane/game/PublisherBridge";

// A JNIEnv belongs to one thread, so it is asked for on each call and never stored; SDL attaches
// the calling thread to the VM if needed.
JNIEnv* env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// Calls PublisherBridge.call(method, args) and returns its result as a local reference (or null).
jobject invoke(std::string_view method, const std::vector<HostArg>& args) {
    JNIEnv* e = env();
    if (!e || !gBridge || !gCall)
        return nullptr;
    jclass object = e->FindClass("java/lang/Object");
    jobjectArray array = e->NewObjectArray(jsize(args.size()), object, nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        jobject boxed = nullptr;
        // The kind of box follows the type held by the variant. The last branch assumes a string:
        // std::get would throw for any further type added to HostArg, so a new type needs its own
        // branch here.
        if (const int* n = std::get_if<int>(&args[i])) {
            jclass c = e->FindClass("java/lang/Integer");
            boxed = e->CallStaticObjectMethod(c, e->GetStaticMethodID(c, "valueOf", "(I)Ljava/lang/Integer;"), *n);
            e->DeleteLocalRef(c);
        } else if (const bool* b = std::get_if<bool>(&args[i])) {
            jclass c = e->FindClass("java/lang/Boolean");
            boxed = e->CallStaticObjectMethod(c, e->GetStaticMethodID(c, "valueOf", "(Z)Ljava/lang/Boolean;"),
                                              jboolean(*b));
            e->DeleteLocalRef(c);
        } else {
            boxed = e->NewStringUTF(std::get<std::string>(args[i]).c_str());
        }
        e->SetObjectArrayElement(array, jsize(i), boxed);
        // The array now holds the object. Local references made on a native thread are not
        // released until it detaches, so a loop without this would fill the limited reference
        // table.
        e->DeleteLocalRef(boxed);
    }
    jstring name = e->NewStringUTF(std::string(method).c_str());
    jobject result = e->CallStaticObjectMethod(gBridge, gCall, name, array);
    // Few JNI functions may be called while a Java exception is pending, so it is cleared before
    // going on. The returned value means nothing after a throw, hence the null, which callers
    // treat like a Java null.
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        SL_LOG_WARN("platform", "host call " << method << " threw; answered as nothing");
        result = nullptr;
    }
    e->DeleteLocalRef(name);
    e->DeleteLocalRef(array);
    e->DeleteLocalRef(object);
    return result;
}

// The null test matters because IsInstanceOf answers true for a null object whatever the class.
bool isA(JNIEnv* e, jobject o, const char* cls) {
    jclass c = e->FindClass(cls);
    const bool is = o && e->IsInstanceOf(o, c);
    e->DeleteLocalRef(c);
    return is;
}

// Copies the characters, so the result does not depend on the Java string's lifetime; a null
// string becomes an empty one.
std::string utf8(JNIEnv* e, jstring s) {
    if (!s)
        return {};
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

} // namespace

AndroidHost::AndroidHost() = default;

std::mutex& AndroidHost::queueMutex() {
    // A function-local static is built on first use, with thread-safe initialisation, so post
    // works even before any AndroidHost object exists.
    static std::mutex m;
    return m;
}

std::vector<AndroidHost::Message>& AndroidHost::queue() {
    static std::vector<Message> q;
    return q;
}

void AndroidHost::call(std::string_view method, const std::vector<HostArg>& args) {
    if (jobject r = invoke(method, args))
        env()->DeleteLocalRef(r);
}

// Gives nullopt when Java answers null, throws or returns another type: a java.lang.Long is not
// converted.
std::optional<int> AndroidHost::callInt(std::string_view method) {
    JNIEnv* e = env();
    jobject r = invoke(method, {});
    std::optional<int> out;
    if (isA(e, r, "java/lang/Integer")) {
        jclass c = e->FindClass("java/lang/Integer");
        out = e->CallIntMethod(r, e->GetMethodID(c, "intValue", "()I"));
        e->DeleteLocalRef(c);
    }
    if (r)
        e->DeleteLocalRef(r);
    return out;
}

// A Java false comes back as an optional holding false, which differs from nullopt, so callers
// must test for a value before reading it.
std::optional<bool> AndroidHost::callBool(std::string_view method) {
    JNIEnv* e = env();
    jobject r = invoke(method, {});
    std::optional<bool> out;
    if (isA(e, r, "java/lang/Boolean")) {
        jclass c = e->FindClass("java/lang/Boolean");
        out = e->CallBooleanMethod(r, e->GetMethodID(c, "booleanValue", "()Z")) != JNI_FALSE;
        e->DeleteLocalRef(c);
    }
    if (r)
        e->DeleteLocalRef(r);
    return out;
}

std::optional<std::string> AndroidHost::callString(std::string_view method) {
    JNIEnv* e = env();
    jobject r = invoke(method, {});
    std::optional<std::string> out;
    if (isA(e, r, "java/lang/String"))
        out = utf8(e, static_cast<jstring>(r));
    if (r)
        e->DeleteLocalRef(r);
    return out;
}

void AndroidHost::post(std::string objectName, std::string method, std::string argument) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back({std::move(objectName), std::move(method), std::move(argument)});
}

// The swap empties the queue in one short locked step, and the receiver runs without the lock. It
// may therefore call post without deadlocking on the non-recursive mutex; such messages wait for
// the next deliver.
void AndroidHost::deliver(const Receiver& to) {
    std::vector<Message> messages;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        messages.swap(queue());
    }
    for (const Message& m : messages)
        to(m.objectName, m.method, m.argument);
}

} // namespace sl

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* e = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    jclass local = e->FindClass(sl::kBridgeClass);
    if (!local)
        return JNI_ERR;
    // FindClass gives a local reference that dies when this function returns; only a global one
    // can be kept for later calls and other threads.
    sl::gBridge = static_cast<jclass>(e->NewGlobalRef(local));
    sl::gCall = e->GetStaticMethodID(sl::gBridge, "call", "(Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;");
    e->DeleteLocalRef(local);
    return JNI_VERSION_1_6;
}

// The VM finds this function by its name, built from package, class and method, so renaming any of
// them on one side only breaks the link.
JNIEXPORT void JNICALL Java_com_stuntlane_game_PublisherBridge_sendToGame(JNIEnv* e, jclass, jstring object,
                                                                          jstring method, jstring argument) {
    sl::AndroidHost::post(sl::utf8(e, object), sl::utf8(e, method), sl::utf8(e, argument));
}

} // extern "C"
