; Orderlies keep the wards of a clinic. A ward is swept once every item in it is clean, and a
; sweep files its items; nothing may be lost on the way.
(define (domain quantified)
  (:requirements :adl :typing)
  (:types item room orderly)
  (:predicates (in ?i - item ?r - room) (dusty ?i - item) (clean ?i - item) (filed ?i - item)
               (lost ?i - item) (swept ?r - room) (on-duty ?o - orderly))
  (:action wipe
    :parameters (?r - room)
    :precondition (exists (?i - item) (and (in ?i ?r) (dusty ?i)))
    :effect (forall (?i - item) (when (and (in ?i ?r) (dusty ?i)) (and (not (dusty ?i)) (clean ?i)))))
  (:action sweep
    :parameters (?r - room)
    :precondition (and (exists (?o - orderly) (on-duty ?o)) (forall (?i - item) (or (not (in ?i ?r)) (clean ?i))))
    :effect (and (swept ?r) (forall (?i - item) (when (in ?i ?r) (filed ?i)))))
  (:action drop
    :parameters (?i - item)
    :precondition (filed ?i)
    :effect (lost ?i)))
