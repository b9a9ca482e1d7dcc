; Orderlies keep the wards of a clinic. A ward, once open, is swept when every item in it is
; clean; an audit brings back whatever was lost or misplaced. Whoever is on duty may hand over
; to another. A report needs a swept ward and nothing lost.
(define (domain quantified)
  (:requirements :adl :typing)
  (:types item room orderly)
  (:predicates (in ?i - item ?r - room) (dusty ?i - item) (clean ?i - item) (lost ?i - item) (found ?i - item)
               (open ?r - room) (swept ?r - room) (on-duty ?o - orderly) (busy ?o - orderly) (reported))
  (:action open
    :parameters (?r - room)
    :precondition (exists (?o - orderly) (on-duty ?o))
    :effect (and (open ?r) (forall (?o - orderly) (when (on-duty ?o) (busy ?o)))))
  (:action wipe
    :parameters (?i - item ?r - room)
    :precondition (and (in ?i ?r) (open ?r) (dusty ?i))
    :effect (and (not (dusty ?i)) (clean ?i)))
  (:action sweep
    :parameters (?r - room)
    :precondition (and (open ?r) (forall (?i - item) (or (not (in ?i ?r)) (clean ?i))))
    :effect (swept ?r))
  (:action hand-over
    :parameters (?o ?p - orderly)
    :precondition (on-duty ?o)
    :effect (and (not (on-duty ?o)) (on-duty ?p)))
  (:action misplace
    :parameters (?i - item)
    :precondition (clean ?i)
    :effect (lost ?i))
  (:action report
    :parameters ()
    :precondition (and (forall (?i - item) (not (lost ?i))) (exists (?r - room) (swept ?r)))
    :effect (reported))
  (:action audit
    :parameters ()
    :precondition (exists (?o - orderly) (busy ?o))
    :effect (forall (?i - item) (when (lost ?i) (and (not (lost ?i)) (found ?i))))))
