#pragma once
// The baseline for the physics step benchmark: the same scene as the engine's track (200 track
// boxes, 50 obstacles of which every fourth is a trigger, 3 kinematic runners), the same shapes,
// margins, pair rules and world settings, built and stepped with bare Bullet calls. Each step moves
// the runners and every other obstacle as the engine benchmark does, steps once, and counts the
// touching pairs as the engine's contact dispatch would see them.
#include <memory>
#include <vector>

class btBoxShape;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace Bench {

class BareBulletTrack {
 public:
  BareBulletTrack(int boxes, int obstacles);
  ~BareBulletTrack();
  BareBulletTrack(const BareBulletTrack&) = delete;
  BareBulletTrack& operator=(const BareBulletTrack&) = delete;

  // One fixed step with the runners at z and the moving obstacles lifted by 0.01 z.
  void Step(float z, float dt);
  std::size_t contactCount() const { return contacts_; }

 private:
  btCollisionObject& AddStatic(btCollisionShape& shape, float x, float y, float z, bool trigger);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<btCollisionObject*> obstacles_;
  std::vector<std::unique_ptr<btRigidBody>> runners_;
  std::size_t contacts_ = 0;
};

}  // namespace Bench
