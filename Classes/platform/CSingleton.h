#pragma once
// A process-wide single object of T, created on first use (thread-safe) and kept until
// releaseInstance() destroys it; the next getInstance() after that makes a fresh one.

#include <mutex>

template <class T>
class CSingleton {
public:
    static T* getInstance() {
        std::lock_guard<std::mutex> lock(mutex());
        T*& instance = slot();
        if (!instance)
            instance = new T();
        return instance;
    }
    // Destroys the instance (a no-op when there is none). Only the few objects the app releases
    // at exit are ever released: platform reports may still arrive while statics are torn down.
    static void releaseInstance() {
        T* gone = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex());
            gone = slot();
            slot() = nullptr;
        }
        delete gone;
    }
    static bool hasInstance() {
        std::lock_guard<std::mutex> lock(mutex());
        return slot() != nullptr;
    }

    CSingleton() = delete;

private:
    static T*& slot() {
        static T* instance = nullptr;
        return instance;
    }
    static std::mutex& mutex() {
        static std::mutex* m = new std::mutex();  // never destroyed, for the same reason
        return *m;
    }
};
