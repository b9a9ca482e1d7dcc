; Reagents are bought once and can then be drawn on without limit.
(define (domain laboratory)
  (:requirements :typing :adl :preferences)
  (:types count substance)
  (:predicates (on-sale ?s - substance) (bought ?s - substance) (ready ?s - substance)
               (pairs ?a ?b ?c - substance) (decays ?a ?b - substance) (boils ?a ?b - substance)
               (purchases ?n - count) (then ?n ?m - count))
  (:action charge
    :parameters (?s - substance ?n ?m - count)
    :precondition (and (on-sale ?s) (not (bought ?s)) (purchases ?n) (then ?n ?m))
    :effect (and (bought ?s) (not (purchases ?n)) (purchases ?m)))
  (:action draw :parameters (?s - substance) :precondition (bought ?s) :effect (ready ?s))
  (:action mix
    :parameters (?a ?b ?c - substance)
    :precondition (and (pairs ?a ?b ?c) (ready ?a) (ready ?b))
    :effect (and (not (ready ?a)) (not (ready ?b)) (ready ?c)))
  (:action wait :parameters (?a ?b - substance) :precondition (and (decays ?a ?b) (ready ?a)) :effect (ready ?b))
  (:action heat :parameters (?a ?b - substance) :precondition (and (boils ?a ?b) (ready ?a)) :effect (ready ?b)))
