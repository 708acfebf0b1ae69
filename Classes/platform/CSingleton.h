#pragma once
// A process-wide single object of T, created on first use (thread-safe) and kept for the life of
// the process.

template <class T>
class CSingleton {
public:
    static T* getInstance() {
        // Never destroyed: platform reports may still arrive while static objects are torn down.
        static T* instance = new T();
        return instance;
    }

    CSingleton() = delete;
};
